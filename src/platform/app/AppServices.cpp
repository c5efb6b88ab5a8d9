/*
 * Checks the game's requests and passes them to the backend held at the moment, a headless
 * recorder unless another was given.
 */
#include "platform/app/AppServices.h"

#include <fmt/format.h>

#include "platform/app/HeadlessAppBackend.h"
#include "platform/core/Log.h"

namespace platform {

AppServices::AppServices() : AppServices(std::make_unique<HeadlessAppBackend>()) {}

AppServices::AppServices(std::unique_ptr<AppBackend> backend) : backend_(std::move(backend)) {}

AppServices::~AppServices() = default;

void AppServices::SetBackend(std::unique_ptr<AppBackend> backend) {
  backend_ = std::move(backend);
  // The new backend has not heard an earlier SetNeverSleep, so the kept flag is replayed here;
  // `backend` must not be null.
  backend_->SetScreenSleepAllowed(!neverSleep_);
}

HeadlessAppBackend* AppServices::Headless() const {
  return dynamic_cast<HeadlessAppBackend*>(backend_.get());
}

void AppServices::SetResolution(int width, int height, bool fullScreen) {
  // A refused size never reaches the backend: 0x720 logs an error and leaves the screen as it was.
  if (width < 1 || height < 1) {
    Log::Error(fmt::format("app: resolution {}x{} is not a screen size", width, height));
    return;
  }
  backend_->RequestResolution({width, height}, fullScreen);
}

void AppServices::SetNeverSleep(bool neverSleep) {
  neverSleep_ = neverSleep;
  backend_->SetScreenSleepAllowed(!neverSleep);
}

bool AppServices::OpenUrl(const std::string& url) {
  if (url.empty()) {
    Log::Error("app: no link to open");
    return false;
  }
  return backend_->OpenUrl(url);
}

}  // namespace platform
