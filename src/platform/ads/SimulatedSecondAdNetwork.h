#pragma once

#include <cstdint>

#include "platform/ads/SecondAdNetwork.h"

namespace platform {

class SimulatedAds;

/// The simulated second ad network (part of `SimulatedAds`): one ad at a time, loaded with the
/// "extra" latency and fill rate, and on the screen until it is closed. It has nothing to tell the
/// game, so its answers and closes appear only in the records. There is no moment of returning to the
/// game in the engine, so the return-ads flag is only kept.
class SimulatedSecondAdNetwork final : public SecondAdNetwork {
 public:
  SimulatedSecondAdNetwork(SimulatedAds& ads, SecondAdNetworkConfig config);

  void Initialise() override;
  void LoadAd() override;
  bool ShowAd() override;

  bool Initialised() const { return initialised_; }
  const SecondAdNetworkConfig& Config() const { return config_; }

 private:
  SimulatedAds& ads_;
  const SecondAdNetworkConfig config_;
  bool initialised_ = false;
  bool loaded_ = false;  // main thread only, like generation_
  std::uint64_t generation_ = 0;
};

}  // namespace platform
