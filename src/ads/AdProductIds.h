#pragma once

#include <string>

#include "platform/ads/SecondAdNetwork.h"

namespace rollway {

class EngineAds;
class ReklamInterstitial;
class ReklamScript;

/// The game's registrations with its three ad services, fixed per build by the CMake cache
/// variables `ROLLWAY_AD_*` (empty by default, which keeps test ads flowing), which reach only
/// AdProductIds.cpp, through a header generated from AdProductIdValues.h.in. The scene data reads
/// them; nothing else in the game knows them.
struct AdProductIds {
  std::string bannerId;
  std::string interstitialId;
  std::string rewardedVideoId;
  /// A device registered for test ads in every request of the ad network (in test mode).
  std::string testDeviceId;
  std::string engineAndroidId;
  std::string engineIosId;
  /// Whether the engine's video ads run in test mode.
  bool engineTestMode = true;
  /// The second network's configuration, which it reads itself when it starts.
  platform::SecondAdNetworkConfig secondNetwork;

  /// The values this build was made with.
  static const AdProductIds& Build();

  // Test mode is decided per format of the ad network: a format without an id of this build's own
  // shows the network's test ads (its published test id), while a format with one shows real ads,
  // whatever the other formats have. The network manager's own test mode (test ids for every format,
  // the test device in every request) is on only when no format has an id.

  /// Gives the network manager its ids and test mode.
  void Configure(ReklamScript& manager) const;
  /// Gives the stand-alone interstitial its id: the game's own, or in test mode the test id.
  void Configure(ReklamInterstitial& interstitial) const;
  /// Gives the engine's video-ad wrapper its game ids and test mode.
  void Configure(EngineAds& videoAds) const;
};

}  // namespace rollway
