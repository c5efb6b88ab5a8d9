#pragma once

#include <string>
#include <vector>

#include "platform/app/AppBackend.h"

namespace platform {

/// The application services where there is no window: every request is recorded so that tests and
/// the console can see what the game asked for. The screen takes the size last asked for, as a
/// desktop window would.
class HeadlessAppBackend : public AppBackend {
 public:
  struct ResolutionRequest {
    glm::ivec2 size;
    bool fullScreen;
  };

  glm::ivec2 screenSize{1280, 720};
  glm::ivec2 displayResolution{1920, 1080};

  glm::ivec2 ScreenSize() const override { return screenSize; }
  glm::ivec2 DisplayResolution() const override { return displayResolution; }
  void RequestResolution(glm::ivec2 size, bool fullScreen) override;
  void SetScreenSleepAllowed(bool allowed) override { screenSleepAllowed_ = allowed; }
  bool OpenUrl(const std::string& url) override;
  void Vibrate() override;

  const std::vector<ResolutionRequest>& ResolutionRequests() const { return resolutionRequests_; }
  bool ScreenSleepAllowed() const { return screenSleepAllowed_; }
  const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }
  int Vibrations() const { return vibrations_; }

 private:
  std::vector<ResolutionRequest> resolutionRequests_;
  std::vector<std::string> openedUrls_;
  bool screenSleepAllowed_ = true;
  int vibrations_ = 0;
};

}  // namespace platform
