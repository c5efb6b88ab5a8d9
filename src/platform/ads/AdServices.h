#pragma once

namespace platform {

class AdNetwork;
class Engine;
class SecondAdNetwork;
class VideoAdService;

/// The ad services the game talks to, as the engine provides them. A platform lacking one gives
/// null for it, and the game then shows no ads of that kind.
class AdServices {
 public:
  virtual ~AdServices() = default;

  virtual VideoAdService* VideoAds() = 0;
  virtual AdNetwork* Network() = 0;
  virtual SecondAdNetwork* SecondNetwork() = 0;

  /// The services of the engine (one of its systems), or null when it has none.
  static AdServices* Of(const Engine& engine);
};

}  // namespace platform
