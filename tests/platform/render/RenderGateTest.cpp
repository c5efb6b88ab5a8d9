#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/ChildProcess.h"

namespace rollway::testing {
namespace {

// This program run again on a machine without a GL driver (Mesa's loader pointed at an empty
// folder): a render test is skipped there, unless the run requires OpenGL ES, as CI's does.
TEST(RenderGateTest, WithoutADriverTheRenderTestsSkipOrFailAsTheRunRequires) {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  struct Case {
    const char* require;
    int exitCode;
    const char* said;
  };
  for (const Case& c : {Case{"0", 0, "[  SKIPPED ]"}, Case{"1", 1, "OpenGL ES is required here"}}) {
    SCOPED_TRACE(std::string("ROLLWAY_REQUIRE_GL=") + c.require);
    const RunResult result = RunProgram(
        {"/usr/bin/env", "LIBGL_DRIVERS_PATH=/nonexistent", std::string("ROLLWAY_REQUIRE_GL=") + c.require,
         self, "--gtest_filter=RenderTest.WithoutACameraTheFrameIsClearAndTheOverlayStillDrawn"});
    EXPECT_EQ(result.exitCode, c.exitCode) << result.output;
    EXPECT_THAT(result.output, ::testing::HasSubstr(c.said));
  }
}

}  // namespace
}  // namespace rollway::testing
