// The console's commands for the ad services: the simulation's settings, the requests, shows and
// events since the last look, what is on the screen, and ending the ad that is showing.
#include <fmt/format.h>

#include <cmath>

#include "app/Console.h"
#include "app/GameHost.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/ads/SimulatedAds.h"
#include "platform/audio/Audio.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Value.h"

namespace rollway {
namespace {

// An empty id still gets a word, so the column after the target is never blank: `(default)` for a
// video, `(none)` for the other targets.
std::string IdText(platform::AdTarget target, const std::string& id) {
  if (!id.empty()) return id;
  return target == platform::AdTarget::Video ? "(default)" : "(none)";
}

/// One answer line per entry, as a block.
template <class Records, class Line>
std::string Lines(const Records& records, Line line) {
  std::vector<std::string> lines;
  // A list returned by value, as a temporary, stays alive through this loop because `records` is a
  // const reference bound to it. An empty list gives an empty block, not an error.
  for (const auto& record : records) lines.push_back(line(record));
  return BlockAnswer(lines);
}

}  // namespace

// Registers one command, `ads`, whose first argument picks the action. Each branch returns or
// throws, so the usage error at the end is reached only by a word that no branch knows. Branches
// that change something return an empty string, which the console answers as `ok`.
void Console::AddAdCommands() {
  const char* usage =
      "ads set SETTINGS | ads settings | ads requests | ads shows | ads events | ads showing | ads held | "
      "ads close | "
      "ads finish "
      "| ads skip";
  // The minimum of 1 is what lets the handler read `args[0]` unchecked. `usage` is captured as a
  // pointer, which stays valid after this method returns because it points to a string literal.
  AddCommand("ads", usage, 1, 64, [this, usage](const Arguments& args) -> std::string {
    platform::SimulatedAds& ads = host_.GetAds();
    const std::string& what = args[0];
    if (what == "set") {
      if (args.size() < 2) throw CommandError("usage: ads set SETTINGS (say, fill=0.5,latency=2)");
      std::string text;
      // Puts the words back together with single spaces, so settings typed with spaces reach
      // `Apply` as one text: the words `fill=0.5,` and `latency=2` become `fill=0.5, latency=2`.
      for (std::size_t i = 1; i < args.size(); ++i) text += (i > 1 ? " " : "") + args[i];
      std::string error;
      if (!ads.Settings().Apply(text, error)) throw CommandError(error);
      return {};
    }
    // `set` has returned by now, and the remaining actions stand alone.
    if (args.size() > 1) throw CommandError(fmt::format("ads {} takes no argument", what));
    if (what == "settings") {
      std::vector<std::string> lines;
      const std::string described = ads.Settings().Describe();
      // Cuts the description at its line breaks. With "a=1\nb=2\n", `start` goes 0, 4, 8 and stops
      // at the size, so a final line break adds no empty line; without it, the last line ends at
      // the size.
      for (std::size_t start = 0; start < described.size();) {
        std::size_t end = described.find('\n', start);
        if (end == std::string::npos) end = described.size();
        lines.push_back(described.substr(start, end - start));
        start = end + 1;
      }
      return BlockAnswer(lines);
    }
    if (what == "requests") {
      return Lines(ads.TakeRequests(), [](const platform::AdRequestRecord& r) {
        std::string line =
            fmt::format("{} {}", platform::AdTargetName(r.target), IdText(r.target, r.adUnitId));
        for (const std::string& device : r.testDevices) line += " test-device=" + device;
        if (r.childDirected) line += " child-directed";
        return line;
      });
    }
    if (what == "shows") {
      return Lines(ads.TakeShows(), [](const platform::AdShowRecord& s) {
        return fmt::format("{} {} {}", platform::AdTargetName(s.target), IdText(s.target, s.adUnitId),
                           platform::AdShowAnswerName(s.answer));
      });
    }
    if (what == "events") {
      return Lines(ads.TakeEvents(), [](const platform::AdEventRecord& e) {
        return fmt::format("{} {} {}{}", platform::AdTargetName(e.target), IdText(e.target, e.adUnitId),
                           e.event, e.detail.empty() ? "" : " " + e.detail);
      });
    }
    if (what == "showing") {
      std::vector<std::string> lines;
      for (const auto& banner : ads.NetworkSimulation().VisibleBanners()) {
        lines.push_back(fmt::format("banner {} {}", IdText(platform::AdTarget::Banner, banner.adUnitId),
                                    platform::BannerPositionName(banner.position)));
      }
      if (const auto& ad = ads.Showing()) {
        // `closesAt` is measured on the engine's real-time clock. An infinite rest is answered
        // `never`, and a moment already past gives 0 instead of a negative number; 2.246 seconds
        // left reads as 2.25.
        const double left = ad->closesAt - GetEngine().Time().RealTime();
        lines.push_back(fmt::format(
            "{} {} closes-in={}", platform::AdTargetName(ad->target), IdText(ad->target, ad->adUnitId),
            std::isinf(left)
                ? "never"
                // To the hundredth: the clock's own digits say nothing more.
                : platform::FormatFloat(static_cast<float>(std::round(std::max(0.0, left) * 100) / 100))));
      }
      return BlockAnswer(lines);
    }
    if (what == "held") {
      // The last frame's decision: a full-screen ad shown since takes hold from the next frame.
      const bool held = GetEngine().Held();
      const platform::RecordingAudioBackend* recording = host_.GetAudio().Recording();
      // The check works both ways: sound running while the game is held, and sound paused while it
      // runs, are both errors. Without a recording backend there is nothing to compare, and the
      // engine's word is the answer.
      if (recording != nullptr && recording->Paused() != held)
        throw CommandError("the sound is not held with the game");
      return held ? "true" : "false";
    }
    if (what == "close" || what == "finish" || what == "skip") {
      const auto& ad = ads.Showing();
      if (!ad) throw CommandError("no ad is showing");
      // Stays `Closed` only for `close` on an ad that is not rewarded.
      platform::AdOutcome outcome = platform::AdOutcome::Closed;
      if (what == "finish") outcome = platform::AdOutcome::Finished;
      // Closing a video before its end is skipping it.
      if (what == "skip" || (what == "close" && ad->rewarded)) outcome = platform::AdOutcome::Skipped;
      // The error message reads `ad` after this call, so it relies on a refused ending leaving the
      // ad in place.
      if (ads.EndShowing(outcome) == platform::SimulatedAds::EndAnswer::NotThatKind) {
        throw CommandError(
            fmt::format("the {} ad on the screen can only be closed", platform::AdTargetName(ad->target)));
      }
      return {};
    }
    throw CommandError(fmt::format("usage: {}", usage));
  });
}

}  // namespace rollway
