/*
 * Stands in for a window by recording requests in memory, so links and vibrations are only noted
 * and logged.
 */
#include "platform/app/HeadlessAppBackend.h"

#include <fmt/format.h>

#include "platform/core/Log.h"

namespace platform {

void HeadlessAppBackend::RequestResolution(glm::ivec2 size, bool fullScreen) {
  resolutionRequests_.push_back({size, fullScreen});
  // ScreenSize() reads this, so the requested size shows at once.
  screenSize = size;
}

bool HeadlessAppBackend::OpenUrl(const std::string& url) {
  openedUrls_.push_back(url);
  Log::Info(fmt::format("app: open link {}", url));
  return true;
}

void HeadlessAppBackend::Vibrate() {
  ++vibrations_;
  Log::Info("app: vibrate (no device)");
}

}  // namespace platform
