#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Version.h"
#include "platform/core/ScratchFolder.h"
#include "support/ChildProcess.h"
#include "support/TextFile.h"

namespace rollway {
namespace {

using ::testing::HasSubstr;
using testing::ReadText;
using testing::RunProgram;

TEST(DesktopProgramTest, SaysItsVersion) {
  auto run = RunProgram({ROLLWAY_BINARY, "--version"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, std::string("rollway ") + kVersion + "\n");
}

// With no display, the window mode ends at once with a message, never playing on in one of SDL's
// drivers that show nothing. (SDL_VIDEODRIVER names them outright, so this holds on any machine.)
TEST(DesktopProgramTest, WithoutAUsableDisplayTheWindowEndsWithAMessage) {
  platform::ScratchFolder data;
  for (const char* driver : {"offscreen", "dummy"}) {
    SCOPED_TRACE(driver);
    for (const char* mode : {"--start", "--check-display"}) {
      SCOPED_TRACE(mode);
      auto run = RunProgram({"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY",
                             std::string("SDL_VIDEODRIVER=") + driver, ROLLWAY_BINARY, mode, "--data-dir",
                             data.Path().string()});
      EXPECT_EQ(run.exitCode, 1);
      EXPECT_THAT(run.error, HasSubstr("no usable display"));
      EXPECT_EQ(run.output, "");
    }
  }
}

// cmake --install puts the program, its font, a menu entry and icons under the prefix; the
// installed program runs from any folder.
TEST(DesktopProgramTest, InstallsUnderAPrefixAndRunsFromAnywhere) {
  platform::ScratchFolder prefix;
  auto install =
      RunProgram({ROLLWAY_CMAKE, "--install", ROLLWAY_BUILD_DIR, "--prefix", prefix.Path().string()});
  ASSERT_EQ(install.exitCode, 0) << install.output << install.error;

  const std::filesystem::path root = prefix.Path();
  const std::filesystem::path binary = root / "bin" / "rollway";
  EXPECT_TRUE(std::filesystem::is_regular_file(root / "share/rollway/assets/fonts/DejaVuSans.ttf"));
  for (const char* size : {"48x48", "64x64", "128x128", "256x256"}) {
    EXPECT_TRUE(std::filesystem::is_regular_file(root / "share/icons/hicolor" / size / "apps/rollway.png"))
        << size;
  }
  const std::string entry = ReadText(root / "share/applications/rollway.desktop");
  EXPECT_THAT(entry, HasSubstr("[Desktop Entry]"));
  EXPECT_THAT(entry, HasSubstr("Exec=" + binary.string() + "\n"));
  EXPECT_THAT(entry, HasSubstr("Icon=rollway\n"));

  platform::ScratchFolder data;
  const std::string shot = (data.Path() / "shot.png").string();
  auto run = RunProgram({"/bin/sh", "-c",
                         "cd / && exec \"$0\" --headless --seconds 2 --seed 3 --data-dir \"$1\" && "
                         "exec \"$0\" --screenshot \"$2\" --at 0.1 --data-dir \"$1\"",
                         binary.string(), data.Path().string(), shot});
  ASSERT_EQ(run.exitCode, 0) << run.error;
  EXPECT_THAT(run.output, HasSubstr("end: time\n"));
  EXPECT_THAT(run.error, ::testing::Not(HasSubstr("missing")));
}

}  // namespace
}  // namespace rollway
