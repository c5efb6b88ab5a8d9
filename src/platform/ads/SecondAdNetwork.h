#pragma once

#include <string>

namespace platform {

/// How the second ad network knows the game: its account and application, and whether it may show
/// an ad when the player comes back to the game. The network reads this itself when it starts.
struct SecondAdNetworkConfig {
  std::string accountId;
  std::string applicationId;
  bool returnAds = false;
};

/// A second, simpler ad network that holds one interstitial at a time. It starts itself on first
/// use, so `Initialise` is optional.
class SecondAdNetwork {
 public:
  virtual ~SecondAdNetwork() = default;

  /// Starts the network from its own configuration; later calls do nothing.
  virtual void Initialise() = 0;
  /// Loads an ad in the default mode, replacing one not yet shown.
  virtual void LoadAd() = 0;
  /// Shows the loaded ad; false when none has loaded (or another ad is on the screen).
  virtual bool ShowAd() = 0;
};

}  // namespace platform
