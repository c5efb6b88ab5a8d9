#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/ScratchFolder.h"
#include "support/ChildProcess.h"

namespace rollway {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing::RunProgram;

// A data folder the game may only read. Permission bits do not stop root, so as root the game runs
// as the unprivileged user "nobody", for whom they do.
TEST(ReadOnlyStoreTest, SavedProgressShowsAndARefusedWriteIsNotReadBack) {
  platform::ScratchFolder directory;
  const fs::path data = directory.Path() / "data";
  const auto saved =
      RunProgram({ROLLWAY_BINARY, "console", "--data-dir", data.string()}, "pref Diamond 42\n");
  ASSERT_EQ(saved.output, "ok\n") << saved.error;
  fs::permissions(directory.Path(), fs::perms(0755));
  fs::permissions(data, fs::perms(0555));

  std::vector<std::string> command;
  if (geteuid() == 0) command = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  command.insert(command.end(), {ROLLWAY_BINARY, "console", "--data-dir", data.string()});
  const auto result = RunProgram(
      command,
      "pref Diamond\npref Diamond 50\npref Diamond\nprefs-clear\npref Diamond\nprefs-sync\nprefs-unsynced\n");
  fs::permissions(data, fs::perms(0755));

  ASSERT_EQ(result.exitCode, 0) << result.error;
  EXPECT_EQ(result.output,
            "42\n"
            "error: \"Diamond\" could not be saved\n"
            "42\n"
            "error: the preferences could not be cleared\n"
            "42\n"
            "error: the preferences could not be synced to the disk\n"
            "0\n");
  EXPECT_THAT(result.error, HasSubstr("changes will not be saved"));
}

}  // namespace
}  // namespace rollway
