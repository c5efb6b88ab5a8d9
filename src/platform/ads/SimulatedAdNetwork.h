#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdNetwork.h"

namespace platform {

class SimulatedAds;

/// The simulated ad network (part of `SimulatedAds`). A load answers after the banner's,
/// interstitial's or rewarded video's latency: it fills with the fill rate or fails with the failure
/// message. A shown interstitial or rewarded video takes the screen until it ends, then raises its
/// events (rewarded, for a finished video, then closed). A rewarded video whose outcome is `failed`
/// never reaches the screen and is closed at once, with no reward.
///
/// Ads must not be used once the services are gone.
class SimulatedAdNetwork final : public AdNetwork {
 public:
  explicit SimulatedAdNetwork(SimulatedAds& ads);
  ~SimulatedAdNetwork() override;

  void Initialise(std::function<void()> onDone) override;
  std::shared_ptr<Banner> CreateBanner(const std::string& adUnitId, BannerSize size,
                                       BannerPosition position) override;
  std::shared_ptr<Interstitial> CreateInterstitial(const std::string& adUnitId) override;
  std::shared_ptr<RewardedVideo> SharedRewardedVideo() override;

  bool Initialised() const { return initialised_; }

  /// A banner on the screen: shown, loaded and not destroyed.
  struct VisibleBanner {
    std::string adUnitId;
    BannerPosition position;
  };
  /// The banners on the screen now, oldest first.
  std::vector<VisibleBanner> VisibleBanners() const;
  /// Calls `visit` for each banner on the screen now, oldest first, copying nothing: for the callers
  /// that look every frame.
  void ForEachVisibleBanner(
      const std::function<void(const std::string& adUnitId, BannerPosition position)>& visit) const;

 private:
  class SimBanner;
  class SimInterstitial;
  class SimRewardedVideo;

  SimulatedAds& ads_;
  bool initialised_ = false;
  std::vector<std::weak_ptr<SimBanner>> banners_;
  std::shared_ptr<SimRewardedVideo> rewarded_;
};

}  // namespace platform
