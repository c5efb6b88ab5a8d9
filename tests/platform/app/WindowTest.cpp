#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/app/SdlAppBackend.h"
#include "platform/app/Window.h"
#include "platform/core/Log.h"
#include "support/GlRequired.h"

namespace platform {
namespace {

// Where no display answers SDL falls back on drivers that show nothing; a window (one not asked to
// be off-screen) refuses them with a clear error rather than running unseen. SDL_VIDEODRIVER picks
// each one outright, so this holds on any machine.
TEST(WindowTest, ADriverThatShowsNothingIsNoDisplayForAWindow) {
  for (const char* driver : {"dummy", "offscreen"}) {
    SCOPED_TRACE(driver);
    setenv("SDL_VIDEODRIVER", driver, 1);
    std::string error;
    const std::shared_ptr<Window> window = Window::Open({}, error);
    std::string checked;
    const bool available = Window::DisplayAvailable(checked);
    unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(window, nullptr);
    EXPECT_NE(error.find("no usable display"), std::string::npos) << error;
    EXPECT_FALSE(available);
    EXPECT_EQ(checked, error);
  }
}

class SdlAppBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::ClearCaptured();
    std::string error;
    WindowOptions options;
    options.size = {320, 180};
    options.offscreen = true;
    window = Window::Open(options, error);
    if (!window) {
      ROLLWAY_WITHOUT_GL() << error;
    }
  }

  std::shared_ptr<Window> window;
};

TEST_F(SdlAppBackendTest, TheWindowIsAnOpenGlEs3ContextOfTheSizeAskedFor) {
  EXPECT_NE(window->ContextDescription().find("OpenGL ES 3"), std::string::npos)
      << window->ContextDescription();
  EXPECT_EQ(window->DrawableSize(), glm::ivec2(320, 180));
  EXPECT_FALSE(window->FullScreen());
}

TEST_F(SdlAppBackendTest, AResolutionRequestSizesTheDesktopWindow) {
  SdlAppBackend backend(window);
  backend.RequestResolution({1280, 720}, true);
  EXPECT_EQ(backend.ScreenSize(), glm::ivec2(1280, 720));
  EXPECT_FALSE(window->FullScreen()) << "a desktop stays windowed unless the player asked";
  EXPECT_GT(backend.DisplayResolution().x, 0);
}

TEST_F(SdlAppBackendTest, WithoutAHapticDeviceVibrationIsALogLine) {
  SdlAppBackend backend(window);
  backend.Vibrate();
  const std::vector<LogLine> lines = Log::TakeLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "app: vibrate (no haptic device)");
}

}  // namespace
}  // namespace platform
