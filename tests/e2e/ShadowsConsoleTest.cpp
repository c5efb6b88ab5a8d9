/*
 * Feeds one console session a list of shadows commands and compares the whole output, so a
 * missing, extra or reordered answer fails.
 */
#include <gtest/gtest.h>

#include "platform/core/ScratchFolder.h"
#include "support/ChildProcess.h"

namespace rollway {
namespace {

TEST(ShadowsConsoleTest, TheShadowsAreSwitchedAndABadValueChangesNothing) {
  platform::ScratchFolder data;
  const auto result =
      testing::RunProgram({ROLLWAY_BINARY, "console", "--data-dir", data.Path().string()},
                          "shadows\nshadows off\nshadows\nshadows maybe\nshadows\nshadows on off\n"
                          "shadows on\nshadows\n");
  ASSERT_EQ(result.exitCode, 0) << result.error;
  // Reading the state again after "maybe" gives off, the value set before it, and not the initial
  // on.
  EXPECT_EQ(result.output,
            "on\nok\noff\n"
            "error: shadows takes on or off, got \"maybe\"\noff\n"
            "error: usage: shadows [on|off]\n"
            "ok\non\n");
}

}  // namespace
}  // namespace rollway
