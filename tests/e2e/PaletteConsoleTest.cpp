/*
 * Plays one seeded run in a console process and compares the `palette` block before the start with
 * the one after the level has reached 2. `palette` alone reports what the world shows now and
 * `palette N` the palette of wave N, so equal blocks prove which wave is on show. The sky's own
 * field is read as well, as a second witness.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/ScratchFolder.h"
#include "support/ChildProcess.h"
#include "support/ConsoleBlock.h"

namespace rollway {
namespace {

using testing::Ask;
using testing::AskBlock;
using testing::ChildProcess;
using ::testing::ElementsAre;

// The space after the name keeps a longer name with the same beginning from matching. A name
// missing from both blocks yields the same placeholder twice, so the EXPECT_NE checks below fail
// on it too.
std::string Line(const std::vector<std::string>& block, const std::string& name) {
  for (const std::string& line : block) {
    if (line.starts_with(name + " ")) return line;
  }
  return "<no " + name + ">";
}

// A seeded autopilot run, kept alive by stocked shields, until it has passed the second gate: the
// world now shows the second wave's palette, not the first's, in the sky and on the path.
TEST(PaletteConsoleTest, PassingAGateTurnsTheWorldToTheNextWavesPalette) {
  platform::ScratchFolder data;
  ChildProcess console({ROLLWAY_BINARY, "console", "--data-dir", data.Path().string(), "--seed", "3", "--ads",
                        "interstitial.fill=0"});
  EXPECT_EQ(Ask(console, "palette"), "error: no palette in this scene");
  EXPECT_EQ(Ask(console, "pref StoreShield 60"), "ok");
  EXPECT_EQ(Ask(console, "load Playing"), "ok");
  EXPECT_EQ(Ask(console, "step 1"), "ok");
  const std::vector<std::string> first = AskBlock(console, "palette");
  ASSERT_EQ(first.size(), 18u);
  EXPECT_EQ(first[0], "wave 1");
  EXPECT_EQ(first, AskBlock(console, "palette 1"));
  // The block's line is "zenith " and then the value; substr(7) drops those seven characters to
  // leave what `get` answers.
  EXPECT_EQ(Ask(console, "get Sky.zenith"), Line(first, "zenith").substr(7));

  EXPECT_EQ(Ask(console, "autopilot on"), "ok");
  EXPECT_EQ(Ask(console, "tap Canvas/StartMenu/PlayButton"), "ok");
  std::string level;
  for (int second = 0; second < 60; ++second) {
    EXPECT_EQ(Ask(console, "seconds 1"), "ok");
    level = Ask(console, "get GameManager.currentLevel");
    // Polled once a second so that the loop stops soon after the gate, before a later one could
    // raise the level again.
    if (level == "2") break;
  }
  ASSERT_EQ(level, "2") << "the run reaches the second gate";
  EXPECT_EQ(Ask(console, "seconds 3.1"), "ok");  // the blend's three seconds
  const std::vector<std::string> second = AskBlock(console, "palette");
  EXPECT_EQ(second, AskBlock(console, "palette 2"));
  EXPECT_NE(Line(second, "zenith"), Line(first, "zenith"));
  EXPECT_NE(Line(second, "floorEasy"), Line(first, "floorEasy"));
  EXPECT_EQ(Ask(console, "get Sky.zenith"), Line(second, "zenith").substr(7));

  EXPECT_THAT(AskBlock(console, "palette 99"), ::testing::Contains("wave 99"));
  // The last line is the same for waves 6 and 99, while the block still names the wave asked for.
  EXPECT_EQ(AskBlock(console, "palette 99").back(), AskBlock(console, "palette 6").back());
  EXPECT_EQ(Ask(console, "palette 0"), "error: WAVE must be 1 or more, got \"0\"");
  EXPECT_EQ(Ask(console, "palette 1 2"), "error: usage: palette [WAVE]");
}

}  // namespace
}  // namespace rollway
