/*
 * Runs the console program once with a fixed script and checks its output line by line. Each
 * command answers with one line, so an answer is found by its command's place in the script, and a
 * command put in the middle shifts every index after it.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/core/ScratchFolder.h"
#include "support/ChildProcess.h"

namespace rollway {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(DrawnRectConsoleTest, AMeshsPlaceOnTheScreenAndWhyThereIsNone) {
  platform::ScratchFolder data;
  const auto result = testing::RunProgram(
      {ROLLWAY_BINARY, "console", "--data-dir", data.Path().string()},
      "drawn-rect Ball\nload Playing\nstep 2\ndrawn-rect Ball\ndrawn-rect @BallController\n"
      "drawn-rect Canvas\ndrawn-rect ShopBalls/Container/Ball0\ndrawn-rect Nowhere\ndrawn-rect\n");
  ASSERT_EQ(result.exitCode, 0) << result.error;
  const std::vector<std::string> lines = Lines(result.output);
  // Nine commands, nine answers: indices 1 and 2 answer the load and the step, which puts the
  // ball's rectangle at 3. It is fatal because the indexing below would run past a shorter vector.
  ASSERT_EQ(lines.size(), 9u) << result.output;
  EXPECT_EQ(lines[0], "error: no object at \"Ball\"") << "before any scene";
  // The ball on the menu: four numbers, wholly on the 1280 x 720 screen, and the same by its class.
  std::istringstream rect(lines[3]);
  float x = -1, y = -1, w = -1, h = -1;
  ASSERT_TRUE(rect >> x >> y >> w >> h) << lines[3];
  EXPECT_GE(x, 0);
  EXPECT_GE(y, 0);
  EXPECT_LE(x + w, 1280);
  EXPECT_LE(y + h, 720);
  EXPECT_GT(w, 20);
  EXPECT_EQ(lines[4], lines[3]);
  EXPECT_EQ(lines[5], "error: \"Canvas\" draws no mesh");
  EXPECT_EQ(lines[6], "error: \"ShopBalls/Container/Ball0\" is not drawn now") << "the shop is closed";
  EXPECT_EQ(lines[7], "error: no object at \"Nowhere\"");
  // Only the prefix is checked, so the wording stays free; rfind from position 0 can match at the
  // start alone.
  EXPECT_EQ(lines[8].rfind("error: ", 0), 0u) << lines[8];
}

}  // namespace
}  // namespace rollway
