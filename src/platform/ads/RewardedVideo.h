#pragma once

#include <string>

#include "platform/ads/AdEvent.h"
#include "platform/ads/LoadRequest.h"

namespace platform {

/// What a viewer earned by watching a rewarded video to its end: a kind and an amount, as the ad
/// network's dashboard sets them.
struct AdReward {
  std::string type;
  double amount = 0;
};

/// The ad network's one rewarded-video object, shared by everyone who loads or shows rewarded
/// videos (`AdNetwork::SharedRewardedVideo`). Each load replaces the previous one.
class RewardedVideo {
 public:
  virtual ~RewardedVideo() = default;

  /// Starts loading a video under the ad unit id; a load still pending is dropped.
  virtual void Load(const LoadRequest& request, const std::string& adUnitId) = 0;
  /// True from the moment the video has arrived until the shown video is closed.
  virtual bool Loaded() const = 0;
  /// Plays the loaded video; nothing when it has not loaded or another ad is showing.
  virtual void Show() = 0;

  /// The viewer closed the video (after finishing it, skipping it, or after it failed to play).
  AdEvent<> closed;
  /// The load failed; the argument is the network's message.
  AdEvent<std::string> failedToLoad;
  /// The viewer watched to the end; raised before `closed`.
  AdEvent<AdReward> rewarded;
};

}  // namespace platform
