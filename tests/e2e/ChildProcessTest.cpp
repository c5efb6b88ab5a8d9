#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <chrono>

#include "support/ChildProcess.h"

namespace rollway {
namespace {

using namespace std::chrono_literals;
using testing::ChildProcess;

// The end-to-end tests' own guard: a program that stops answering fails the test with a message
// and is killed, rather than hanging it until CTest gives up.
TEST(ChildProcessTest, AProgramThatStopsAnsweringFailsTheTestAndIsKilled) {
  ChildProcess silent({"/bin/sleep", "60"});
  const auto start = std::chrono::steady_clock::now();
  EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(silent.ReadLine(200ms).has_value()),
                          "a line of output from /bin/sleep");
  EXPECT_EQ(silent.Wait(), 128 + 9) << "killed";
  EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);

  ChildProcess stuck({"/bin/sleep", "60"});
  EXPECT_NONFATAL_FAILURE(stuck.Wait(200ms), "the end from /bin/sleep");
}

TEST(ChildProcessTest, ReadsLinesAndStandardErrorOfAProgramThatWritesBoth) {
  ChildProcess shell({"/bin/sh", "-c", "echo one; echo oops >&2; printf two"});
  EXPECT_EQ(shell.ReadLine(), "one");
  EXPECT_EQ(shell.ReadLine(), "two");
  EXPECT_EQ(shell.ReadLine(), std::nullopt);
  EXPECT_EQ(shell.ErrorOutput(), "oops\n");
  EXPECT_EQ(shell.Wait(), 0);
}

}  // namespace
}  // namespace rollway
