/*
 * Drives one console process and compares two readings of its `memory` answer, one before any
 * scene is loaded and one after a screenshot of the loaded scene. Figures turns the block into
 * ordered pairs and Figure looks a value up by name, so the order is checked once and the numbers
 * no longer depend on it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/ScratchFolder.h"
#include "support/ChildProcess.h"
#include "support/ConsoleBlock.h"

namespace rollway {
namespace {

using testing::ChildProcess;

/// The `memory` answer as names and numbers, in its order.
std::vector<std::pair<std::string, long>> Figures(ChildProcess& console) {
  std::vector<std::pair<std::string, long>> figures;
  for (const std::string& line : testing::AskBlock(console, "memory")) {
    const std::size_t space = line.find(' ');
    // With no space, substr takes the whole line as the name and the value is -1. Text after the
    // space that does not start with a number makes stol throw.
    figures.emplace_back(line.substr(0, space),
                         space == std::string::npos ? -1 : std::stol(line.substr(space + 1)));
  }
  return figures;
}

long Figure(const std::vector<std::pair<std::string, long>>& figures, const std::string& name) {
  for (const auto& [key, value] : figures) {
    if (key == name) return value;
  }
  // Not fatal: the test is marked failed and goes on with -1.
  ADD_FAILURE() << "no " << name;
  return -1;
}

TEST(MemoryConsoleTest, TheProgramsOwnMemoryWhatTheSystemCountsAndTheFontAtlasesAreShown) {
  platform::ScratchFolder directory;
  ChildProcess console({ROLLWAY_BINARY, "console", "--data-dir", directory.Path().string()});
  const auto atStart = Figures(console);
  // Fatal, since the loop below indexes atStart by the expected names.
  ASSERT_EQ(atStart.size(), 5u);
  const std::vector<std::string> names{"heap-kib", "anonymous-kib", "resident-kib", "peak-kib",
                                       "font-atlas-kib"};
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(atStart[i].first, names[i]);
  EXPECT_GT(Figure(atStart, "heap-kib"), 0);
  EXPECT_GT(Figure(atStart, "anonymous-kib"), 0);
  EXPECT_LE(Figure(atStart, "anonymous-kib"), Figure(atStart, "resident-kib"))
      << "a part of what is resident";
  EXPECT_GE(Figure(atStart, "peak-kib"), Figure(atStart, "resident-kib"));

  const std::string shot = (directory.Path() / "menu.png").string();
  // The explicit std::string gives the braced list one element type, without which the range-for
  // could not deduce it.
  for (const std::string& command :
       {std::string("load Playing"), std::string("step 3"), "screenshot " + shot}) {
    console.WriteLine(command);
    EXPECT_EQ(console.ReadLine().value_or("<no answer>"), "ok") << command;
  }
  const auto drawn = Figures(console);
  EXPECT_GT(Figure(drawn, "heap-kib"), Figure(atStart, "heap-kib")) << "the scene's objects and the driver's";
  EXPECT_EQ(Figure(drawn, "font-atlas-kib"), 0) << "the menu's text is held by the driver alone";

  // The refusal is a single line, so it is read with ReadLine and not as a block.
  console.WriteLine("memory now");
  EXPECT_EQ(console.ReadLine().value_or("<no answer>"), "error: usage: memory");
}

}  // namespace
}  // namespace rollway
