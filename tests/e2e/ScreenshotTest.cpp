/*
 * Has the game draw PNG files, from the command line and from its console, then decodes them and
 * samples a few pixels instead of comparing whole pictures, which leaves room for small drawing
 * differences. The other tests cover refusals: paths that cannot be written, a missing OpenGL and
 * misplaced flags. A run that fails ends with exit code 1 and a wrong command line with 2, while
 * the console reports a failed screenshot in its output and carries on.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "platform/core/ScratchFolder.h"
#include "support/ChildProcess.h"

namespace rollway {
namespace {

using ::testing::HasSubstr;
using testing::RunProgram;

// A decoded picture that owns its pixels, four bytes each in the order red, green, blue, alpha.
// The pixels are null when the file could not be decoded, so tests assert on them before calling
// At.
struct Png {
  int width = 0;
  int height = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};

  // Rows are stored from the top down without gaps. In a picture 1280 wide, At(640, 8) is at byte
  // (8 * 1280 + 640) * 4 = 43520. Nothing is checked: x and y must lie inside the picture.
  const unsigned char* At(int x, int y) const {
    return pixels.get() + (static_cast<std::size_t>(y) * width + x) * 4;
  }
};

Png Read(const std::filesystem::path& file) {
  Png png;
  int channels = 0;
  // The last argument asks for four channels whatever the file holds, which At relies on; the
  // file's own count goes to channels and is not used.
  png.pixels.reset(stbi_load(file.c_str(), &png.width, &png.height, &channels, 4));
  return png;
}

TEST(ScreenshotTest, ARunIsPhotographedOffScreenWithTheSkyAboveThePath) {
  platform::ScratchFolder directory;
  const std::filesystem::path file = directory.Path() / "run.png";
  const auto result =
      // No interstitial as the run starts: its plate would cover the picture.
      RunProgram({ROLLWAY_BINARY, "--screenshot", file.string(), "--at", "3", "--start", "--autopilot",
                  "--seed", "4", "--ads", "interstitial.fill=0", "--data-dir",
                  (directory.Path() / "data").string()});
  ASSERT_EQ(result.exitCode, 0) << result.error;
  EXPECT_THAT(result.output, HasSubstr("screenshot: " + file.string()));

  const Png png = Read(file);
  ASSERT_NE(png.pixels, nullptr) << "a PNG file";
  EXPECT_EQ(png.width, 1280);
  EXPECT_EQ(png.height, 720);
  // Sky at the top, above the distance on the heads-up display: bright and blue.
  const unsigned char* sky = png.At(png.width / 2, 8);
  EXPECT_GT(sky[2], 180);
  EXPECT_GT(sky[2], sky[0]);
  // Below it, the world: much of the lower half differs from the sky.
  int differing = 0;
  // Every fourth pixel in both directions: 90 rows of 320, so 28800 samples at 1280x720. A sample
  // counts when its three colour differences add up to more than 60.
  for (int y = png.height / 2; y < png.height; y += 4) {
    for (int x = 0; x < png.width; x += 4) {
      const unsigned char* p = png.At(x, y);
      differing += std::abs(p[0] - sky[0]) + std::abs(p[1] - sky[1]) + std::abs(p[2] - sky[2]) > 60 ? 1 : 0;
    }
  }
  // A tenth of the samples: 320 * 90 / 10 = 2880.
  EXPECT_GT(differing, (png.width / 4) * (png.height / 8) / 10);
}

TEST(ScreenshotTest, AnUnwritablePathIsAnErrorBeforeAnythingIsPlayed) {
  platform::ScratchFolder directory;
  // A missing parent folder makes the path unwritable for root too, whom permission bits would not
  // stop.
  const std::filesystem::path file = directory.Path() / "no-such-folder" / "shot.png";
  const auto result =
      RunProgram({ROLLWAY_BINARY, "--screenshot", file.string(), "--data-dir", directory.Path().string()});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_THAT(result.error, HasSubstr("cannot write " + file.string()));
  // The program must not create the missing folder to make the path work.
  EXPECT_FALSE(std::filesystem::exists(file.parent_path()));
}

// The variable is set through env, so it reaches the child process alone and not the other tests.
TEST(ScreenshotTest, TheWindowWithoutOpenGlSaysSoAndEnds) {
  platform::ScratchFolder directory;
  // SDL's dummy video driver has no GL: as a machine whose display offers no OpenGL ES.
  const auto result = RunProgram(
      {"/usr/bin/env", "SDL_VIDEODRIVER=dummy", ROLLWAY_BINARY, "--data-dir", directory.Path().string()});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_THAT(result.error, HasSubstr("rollway: cannot open the window"));
}

TEST(ScreenshotTest, TheConsoleDrawsTheSceneAsItStandsAndListsTheOverlayLabels) {
  platform::ScratchFolder directory;
  const std::filesystem::path file = directory.Path() / "console.png";
  const std::filesystem::path nowhere = directory.Path() / "none" / "x.png";
  const auto result = RunProgram({ROLLWAY_BINARY, "console", "--data-dir", directory.Path().string()},
                                 "load Boot\nstep 3\noverlay\nload Playing\nstep 3\nscreenshot " +
                                     file.string() + "\nscreenshot " + nowhere.string() + "\n");
  // The second screenshot fails, yet the console still ends with 0: a failed command is an answer
  // in the output, not the end of the session.
  ASSERT_EQ(result.exitCode, 0) << result.error;
  // The frame-time readout's resolution label: at x 250, as wide as the screen, 14 high in size 14.
  EXPECT_THAT(result.output, HasSubstr("\n250 0 1280 14 14 1280x720\n.\n"));
  EXPECT_THAT(result.output, HasSubstr("error: cannot write " + nowhere.string()));
  const Png png = Read(file);
  ASSERT_NE(png.pixels, nullptr) << result.output;
  EXPECT_EQ(png.width, 1280);
  const auto top = png.At(png.width / 2, 2);
  EXPECT_GT(top[2], 120) << "the sky at the top: a deep blue";
  EXPECT_GT(top[2], top[0] + 60) << "the sky at the top: a deep blue";
}

TEST(ScreenshotTest, AFifoOrALinkToOneIsRefusedAndKept) {
  platform::ScratchFolder directory;
  const std::filesystem::path fifo = directory.Path() / "fifo";
  const std::filesystem::path link = directory.Path() / "link.png";
  // Opening a FIFO for writing normally blocks until someone reads from it, and nobody does here,
  // so a program that simply opened the path would hang.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  std::filesystem::create_symlink(fifo, link);
  const std::string data = (directory.Path() / "data").string();

  const auto console =
      RunProgram({ROLLWAY_BINARY, "console", "--data-dir", data},
                 "load Boot\nstep 1\nscreenshot " + fifo.string() + "\nscreenshot " + link.string() + "\n");
  ASSERT_EQ(console.exitCode, 0) << console.error;
  EXPECT_THAT(console.output, HasSubstr("error: cannot write " + fifo.string() + ": it is a FIFO\n"));
  EXPECT_THAT(console.output,
              HasSubstr("error: cannot write " + link.string() + ": it is a link to a FIFO\n"));

  const auto shot = RunProgram({ROLLWAY_BINARY, "--screenshot", link.string(), "--data-dir", data});
  EXPECT_EQ(shot.exitCode, 1);
  EXPECT_THAT(shot.error, HasSubstr("it is a link to a FIFO"));
  // symlink_status does not follow links, so these two checks see the entries themselves: a
  // picture written in place of either one would show up as a regular file.
  EXPECT_TRUE(std::filesystem::is_fifo(std::filesystem::symlink_status(fifo)));
  EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(link)));
}

TEST(ScreenshotTest, DrawingFlagsOutOfPlaceAreCommandLineErrors) {
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {ROLLWAY_BINARY, "--at", "2"},
           {ROLLWAY_BINARY, "--screenshot", "a.png", "--at", "soon"},
           {ROLLWAY_BINARY, "--screenshot"},
           {ROLLWAY_BINARY, "--headless", "--fullscreen"},
           {ROLLWAY_BINARY, "console", "--start"},
           {ROLLWAY_BINARY, "--headless", "--screenshot", "a.png"},
       }) {
    // The last argument differs in every case, so it is enough to name the failing one.
    SCOPED_TRACE(arguments.back());
    const auto result = RunProgram(arguments);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_THAT(result.error, HasSubstr("rollway: "));
  }
}

}  // namespace
}  // namespace rollway
