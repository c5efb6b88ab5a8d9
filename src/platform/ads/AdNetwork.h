#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ads/Banner.h"
#include "platform/ads/Interstitial.h"
#include "platform/ads/RewardedVideo.h"

namespace platform {

/// An ad network: banners, interstitials and the shared rewarded video, each loaded with a
/// `LoadRequest` and reporting through its events.
///
/// Threads. A network's own code raises its events on a thread of its own, at its own times, while
/// the frame loop runs. Every handler of the game, however, runs on the engine's main thread: the
/// service posts each event to its `AdEventQueue` (the one queue every service uses, the simulated
/// ones and an adapter over a real SDK alike; its header is the contract), and the frame loop drains
/// it at the start of a frame (the first step, before any component's hook). We chose this over
/// running handlers on the network's thread because the handlers share fields with the frame loop
/// (the ad slots, the retry times, the wait routines, the diamonds) and take no lock: raised on
/// another thread they would race the frame. An ad's own state (loaded, closed) changes there too,
/// so a frame sees it change only at its start. Loads and shows never call back from inside the
/// call that started them; their events come in a later frame.
class AdNetwork {
 public:
  virtual ~AdNetwork() = default;

  /// Starts the network; `onDone` runs (on the main thread) once it is ready. Ads may be created and
  /// loaded before that.
  virtual void Initialise(std::function<void()> onDone) = 0;
  /// A new banner for the ad unit, hidden until shown.
  virtual std::shared_ptr<Banner> CreateBanner(const std::string& adUnitId, BannerSize size,
                                               BannerPosition position) = 0;
  /// A new interstitial for the ad unit, not loaded yet.
  virtual std::shared_ptr<Interstitial> CreateInterstitial(const std::string& adUnitId) = 0;
  /// The one rewarded-video object; every call gives the same object.
  virtual std::shared_ptr<RewardedVideo> SharedRewardedVideo() = 0;
};

}  // namespace platform
