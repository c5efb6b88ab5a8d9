#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

/// How a video ad that was asked to show ended for the viewer.
enum class VideoAdResult { Failed, Skipped, Finished };

/// The engine's own video-ad service: it keeps its placements (named ad slots set up for the game
/// on the service's side, plus one default placement) filled by itself once initialised, and shows
/// them on request. The default placement is a plain video, which the viewer may skip and which
/// pays nothing; the named ones are rewarded videos.
///
/// Results are delivered on the main thread at the start of a frame, never from inside the call that
/// showed the ad: the callbacks touch game state that the frame loop owns.
class VideoAdService {
 public:
  virtual ~VideoAdService() = default;

  /// Whether this platform offers the service at all.
  virtual bool Supported() const = 0;
  /// Starts the service for the game registered under `gameId`; in test mode it serves test ads.
  virtual void Initialise(const std::string& gameId, bool testMode) = 0;
  /// Whether the placement has an ad ready to show; an empty name means the default placement.
  virtual bool PlacementReady(std::string_view placement = {}) const = 0;
  /// Shows the named placement; `onResult` hears how it ended (Failed at once when nothing is ready).
  virtual void ShowPlacement(std::string_view placement, std::function<void(VideoAdResult)> onResult) = 0;
  /// Shows the default placement, with nobody to hear the result.
  virtual void ShowDefaultPlacement() = 0;
};

}  // namespace platform
