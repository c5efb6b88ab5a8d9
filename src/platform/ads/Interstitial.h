#pragma once

#include <string>

#include "platform/ads/AdEvent.h"
#include "platform/ads/LoadRequest.h"

namespace platform {

/// A full-screen ad of the ad network, loaded once and shown once. Made by
/// `AdNetwork::CreateInterstitial`; once destroyed it does nothing and raises no event.
class Interstitial {
 public:
  virtual ~Interstitial() = default;

  virtual void Load(const LoadRequest& request) = 0;
  /// True from the moment the ad has arrived until the shown ad is closed: while it is on the
  /// screen it still counts as loaded, and asking to show it again then does nothing.
  virtual bool Loaded() const = 0;
  /// Puts the loaded ad on the screen; nothing when it has not loaded or another ad is showing.
  virtual void Show() = 0;
  virtual void Destroy() = 0;

  /// The viewer closed the shown ad.
  AdEvent<> closed;
  /// The load failed; the argument is the network's message.
  AdEvent<std::string> failedToLoad;
};

}  // namespace platform
