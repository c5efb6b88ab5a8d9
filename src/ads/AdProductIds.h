#pragma once

#include <string>

#include "platform/ads/SecondAdNetwork.h"

namespace rollway {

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
};

}  // namespace rollway
