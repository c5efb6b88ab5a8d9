/*
 * Takes one ad at a time from load to close. LoadAd draws the fill on the main thread, and a
 * worker job brings the answer back when the latency is over. ShowAd then uses up the loaded ad,
 * so each show needs a load that has already been answered with a fill.
 */
#include "platform/ads/SimulatedSecondAdNetwork.h"

#include "platform/ads/SimulatedAds.h"

namespace platform {

SimulatedSecondAdNetwork::SimulatedSecondAdNetwork(SimulatedAds& ads, SecondAdNetworkConfig config)
    : ads_(ads), config_(std::move(config)) {}

void SimulatedSecondAdNetwork::Initialise() { initialised_ = true; }

void SimulatedSecondAdNetwork::LoadAd() {
  Initialise();
  ads_.RecordRequest(AdTarget::Extra, config_.applicationId, {});
  const std::uint64_t generation = ++generation_;
  // Asking again gives up an ad already loaded: ShowAd answers NotReady until the new load fills.
  loaded_ = false;
  const bool fills = ads_.RollFill(AdTarget::Extra);
  // The answer takes effect on the main thread, unless a newer load or a show made it stale.
  ads_.ScheduleOnWorker(ads_.Now() + ads_.Settings().For(AdTarget::Extra).latency, [this, generation, fills] {
    if (fills) {
      ads_.PostToMain([this, generation] {
        if (generation_ == generation) loaded_ = true;
      });
    } else {
      ads_.PostEvent(AdTarget::Extra, config_.applicationId, "no-fill", "",
                     [this, generation] { return generation_ == generation; });
    }
  });
}

bool SimulatedSecondAdNetwork::ShowAd() {
  Initialise();
  if (!loaded_) {
    ads_.RecordShow(AdTarget::Extra, config_.applicationId, AdShowAnswer::NotReady);
    return false;
  }
  // A busy refusal leaves loaded_ set, so the same ad can still be shown once the screen is free.
  if (ads_.ScreenBusy()) {
    ads_.RecordShow(AdTarget::Extra, config_.applicationId, AdShowAnswer::Busy);
    return false;
  }
  ads_.RecordShow(AdTarget::Extra, config_.applicationId, AdShowAnswer::Shown);
  ++generation_;
  loaded_ = false;
  const double now = ads_.Now();
  ads_.BeginShowing({AdTarget::Extra, config_.applicationId, false, now,
                     now + ads_.Settings().For(AdTarget::Extra).show, AdOutcome::Closed},
                    [this](AdOutcome) {
                      // Going through the worker gives the record the service thread's id.
                      ads_.ScheduleOnWorker(ads_.Now(), [this] {
                        ads_.PostEvent(AdTarget::Extra, config_.applicationId, "closed", "", nullptr);
                      });
                    });
  return true;
}

}  // namespace platform
