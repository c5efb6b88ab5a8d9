#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ads/RewardedVideo.h"

namespace platform {

/// The kinds of ad the simulated services serve, each with its own settings: the ad network's
/// banner, interstitial and rewarded video, the engine's video ads, and the second network's ad.
enum class AdTarget { Banner, Interstitial, Rewarded, Video, Extra };
inline constexpr std::size_t kAdTargetCount = 5;

/// The target's name as settings and records write it ("banner", "rewarded", "video").
const char* AdTargetName(AdTarget target);
std::optional<AdTarget> ParseAdTarget(std::string_view name);

/// How a shown ad ends. Banners never end; interstitials and the second network's ads are closed;
/// rewarded and engine video ads are finished, skipped, or fail to play.
enum class AdOutcome { Closed, Finished, Skipped, Failed };
const char* AdOutcomeName(AdOutcome outcome);

/// How the simulation serves one kind of ad.
struct AdFormatSettings {
  /// The chance that a load fills, from 0 to 1.
  float fill = 1;
  /// Seconds of real time from a load to its answer.
  float latency = 0.5f;
  /// What a load that does not fill reports.
  std::string message = "No fill";
  /// How a shown ad ends when the viewer is left alone (rewarded and engine video ads).
  AdOutcome outcome = AdOutcome::Finished;
  /// Seconds of real time a shown ad stays on the screen before it ends by itself (as the viewer
  /// closing it, or the video reaching its end); infinity keeps it until it is ended by hand.
  double show = 5;
};

/// Everything the simulated ad services can be told: per kind of ad, its fill rate, latency, failure
/// message, outcome and time on screen, and whether the platform offers engine video ads at all.
///
/// Settings are written as text, `[TARGET.]KEY=VALUE` pairs joined by commas:
/// `fill=0.5,latency=2,rewarded.outcome=skipped,video.show=never`. A key without a target applies to
/// every target that has it. Keys: `fill` (0 to 1), `latency` (seconds, 0 to 3600), `message` (any
/// text without a comma; banner, interstitial, rewarded), `outcome` (`finished`, `skipped` or
/// `failed`; rewarded, video), `show` (seconds, 0 to 3600, or `never`; all but banner) and
/// `supported` (`true` or `false`; video).
class AdSimulationSettings {
 public:
  AdSimulationSettings();

  AdFormatSettings& For(AdTarget target) { return formats_[static_cast<std::size_t>(target)]; }
  const AdFormatSettings& For(AdTarget target) const { return formats_[static_cast<std::size_t>(target)]; }

  /// Whether the platform offers the engine's video ads.
  bool videoSupported = true;
  /// What a finished rewarded video of the ad network earns.
  AdReward reward{"coins", 10};

  /// Applies settings text. On a mistake it changes nothing and `error` says what is wrong.
  bool Apply(std::string_view text, std::string& error);
  /// One line per target: its name, then `KEY=VALUE` for every setting it has, joined by spaces.
  std::string Describe() const;

 private:
  std::array<AdFormatSettings, kAdTargetCount> formats_;
};

}  // namespace platform
