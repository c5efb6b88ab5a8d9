/*
 * Checks that app requests pass through the services to a headless backend, which records them
 * instead of touching a real screen or browser. Invalid requests have to stop before they reach
 * that record, and the sleep setting has to outlive a change of backend.
 */
#include <gtest/gtest.h>

#include "platform/app/AppServices.h"
#include "platform/app/HeadlessAppBackend.h"
#include "platform/core/Log.h"

namespace platform {
namespace {

class AppServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::ClearCaptured();
  }
  // Looks the backend up on each call, so after a swap it gives the new one. It needs the current
  // backend to be headless.
  HeadlessAppBackend& Recorder() { return *services.Headless(); }

  AppServices services;
};

TEST_F(AppServicesTest, HeadlessRecordsWhatTheGameAskedFor) {
  services.SetResolution(1280, 720, true);
  services.SetNeverSleep(true);
  services.SetTargetFrameRate(30);
  EXPECT_TRUE(services.OpenUrl("https://example.org/rollway"));
  services.Vibrate();
  services.Vibrate();

  ASSERT_EQ(Recorder().ResolutionRequests().size(), 1u);
  EXPECT_EQ(Recorder().ResolutionRequests()[0].size, glm::ivec2(1280, 720));
  EXPECT_TRUE(Recorder().ResolutionRequests()[0].fullScreen);
  EXPECT_EQ(services.ScreenSize(), glm::ivec2(1280, 720)) << "the screen takes the size asked for";
  EXPECT_FALSE(Recorder().ScreenSleepAllowed());
  EXPECT_EQ(services.TargetFrameRate(), 30);
  EXPECT_EQ(Recorder().OpenedUrls(), std::vector<std::string>{"https://example.org/rollway"});
  EXPECT_EQ(Recorder().Vibrations(), 2);
  EXPECT_FALSE(services.QuitRequested());
  services.Quit();
  EXPECT_TRUE(services.QuitRequested());
}

TEST_F(AppServicesTest, BadRequestsAreRefusedWithAnErrorLine) {
  const glm::ivec2 before = services.ScreenSize();
  // One zero side is enough to refuse the whole size; the screen keeps its earlier one.
  services.SetResolution(0, 720, false);
  EXPECT_FALSE(services.OpenUrl(""));

  EXPECT_EQ(services.ScreenSize(), before);
  EXPECT_TRUE(Recorder().ResolutionRequests().empty());
  EXPECT_TRUE(Recorder().OpenedUrls().empty());
  int errors = 0;
  for (const LogLine& line : Log::TakeLines()) errors += line.level == LogLevel::Error ? 1 : 0;
  // One line for the size and one for the empty address.
  EXPECT_EQ(errors, 2);
}

TEST_F(AppServicesTest, ANewBackendKeepsTheSleepSetting) {
  services.SetNeverSleep(true);
  services.SetBackend(std::make_unique<HeadlessAppBackend>());
  // The new recorder was never told directly, so the services must have passed the setting on.
  EXPECT_FALSE(Recorder().ScreenSleepAllowed());
}

}  // namespace
}  // namespace platform
