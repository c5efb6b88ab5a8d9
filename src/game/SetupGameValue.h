#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace rollway {

/// Two game settings of the advertising flow, reachable through `Instance`. Its object survives
/// scene loads; a copy made by a later load takes over `Instance` and the earlier one stays alive.
class SetupGameValue : public platform::Component {
 public:
  static platform::Ref<SetupGameValue> Instance;

  /// Diamonds granted for one finished rewarded video.
  std::int32_t rewardedGemWatchAd = 200;
  /// Game-over panels after which an interstitial is shown.
  std::int32_t showAdWhenGameoverTimes = 3;

  static void Describe(platform::ClassBuilder<SetupGameValue>& c);

 protected:
  void OnStart() override;
};

}  // namespace rollway
