#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/VideoAdService.h"

namespace platform {

class SimulatedAds;

/// The simulated video-ad service of the engine (part of `SimulatedAds`). Once initialised it keeps
/// each placement filled by itself: a fill answers after the video latency and succeeds with the
/// fill rate; a placement left empty asks again `kRefillSeconds` later, and a shown placement asks
/// again as soon as its ad ends. A shown ad takes the screen until it ends with the video outcome.
///
/// In test mode it serves test ads whatever the game id; out of test mode it needs a game id, and
/// without one it logs an error and stays off.
class SimulatedVideoAdService final : public VideoAdService {
 public:
  /// How long an unfilled placement waits before it asks again.
  static constexpr double kRefillSeconds = 10;

  explicit SimulatedVideoAdService(SimulatedAds& ads);
  ~SimulatedVideoAdService() override;

  /// Sets up a named placement, as the service's dashboard would; the default placement always
  /// exists. A placement added after initialisation starts filling at once.
  void AddPlacement(const std::string& name);

  bool Supported() const override;
  void Initialise(const std::string& gameId, bool testMode) override;
  bool PlacementReady(std::string_view placement = {}) const override;
  void ShowPlacement(std::string_view placement, std::function<void(VideoAdResult)> onResult) override;
  void ShowDefaultPlacement() override;

  bool Initialised() const { return initialised_; }
  /// How many times `Initialise` was called, successful or not.
  int InitialiseCalls() const { return initialiseCalls_; }
  const std::string& GameId() const { return gameId_; }
  bool TestMode() const { return testMode_; }

 private:
  struct Placement;

  Placement* Find(std::string_view name) const;
  void RequestFill(Placement& placement);
  void Show(std::string_view name, std::function<void(VideoAdResult)> onResult);

  SimulatedAds& ads_;
  std::vector<std::unique_ptr<Placement>> placements_;
  bool initialised_ = false;
  int initialiseCalls_ = 0;
  std::string gameId_;
  bool testMode_ = false;
};

}  // namespace platform
