/*
 * Keeps a set of video placements stocked with simulated ads and answers requests to show them. A
 * fill is decided on the main thread, waits out its latency as a job on the service thread, and is
 * applied back on the main thread through the queue of `SimulatedAds`. Showing spends the fill and
 * takes the shared screen; when the ad ends, its result is sent and the placement is filled again.
 * Nothing fills or shows before a successful `Initialise`. Placements are never removed, so the
 * queued jobs can hold plain pointers to them.
 */
#include "platform/ads/SimulatedVideoAdService.h"

#include <cstdint>

#include "platform/ads/SimulatedAds.h"
#include "platform/core/Log.h"

namespace platform {
namespace {

// `Closed` counts as `Skipped`, since `VideoAdResult` has no value for a closed ad and `Finished`
// must mean watched to the end.
VideoAdResult ResultOf(AdOutcome outcome) {
  switch (outcome) {
    case AdOutcome::Finished:
      return VideoAdResult::Finished;
    case AdOutcome::Skipped:
    case AdOutcome::Closed:
      return VideoAdResult::Skipped;
    case AdOutcome::Failed:
      return VideoAdResult::Failed;
  }
  return VideoAdResult::Failed;
}

}  // namespace

// Held by `unique_ptr` so that its address stays the same when `placements_` grows; pending jobs
// point at it.
struct SimulatedVideoAdService::Placement {
  explicit Placement(std::string placementName) : name(std::move(placementName)) {}
  const std::string name;
  // Main thread only; the generation drops answers to old fills.
  bool ready = false;
  std::uint64_t generation = 0;
};

SimulatedVideoAdService::SimulatedVideoAdService(SimulatedAds& ads) : ads_(ads) {
  placements_.push_back(std::make_unique<Placement>(""));
}

SimulatedVideoAdService::~SimulatedVideoAdService() = default;

void SimulatedVideoAdService::AddPlacement(const std::string& name) {
  // A repeated name keeps the existing placement with its fill, and starts no second request.
  if (Find(name) != nullptr) return;
  placements_.push_back(std::make_unique<Placement>(name));
  if (initialised_) RequestFill(*placements_.back());
}

bool SimulatedVideoAdService::Supported() const { return ads_.Settings().videoSupported; }

void SimulatedVideoAdService::Initialise(const std::string& gameId, bool testMode) {
  ++initialiseCalls_;
  // A repeated call after success changes neither the game id nor the mode, and asks for no new
  // fills.
  if (initialised_ || !Supported()) return;
  if (gameId.empty() && !testMode) {
    Log::Error("video ads: no game id outside test mode; the service stays off");
    return;
  }
  initialised_ = true;
  gameId_ = gameId;
  testMode_ = testMode;
  for (const auto& placement : placements_) RequestFill(*placement);
}

bool SimulatedVideoAdService::PlacementReady(std::string_view name) const {
  const Placement* placement = initialised_ ? Find(name) : nullptr;
  return placement != nullptr && placement->ready;
}

void SimulatedVideoAdService::ShowPlacement(std::string_view placement,
                                            std::function<void(VideoAdResult)> onResult) {
  Show(placement, std::move(onResult));
}

void SimulatedVideoAdService::ShowDefaultPlacement() { Show({}, nullptr); }

SimulatedVideoAdService::Placement* SimulatedVideoAdService::Find(std::string_view name) const {
  for (const auto& placement : placements_) {
    if (placement->name == name) return placement.get();
  }
  return nullptr;
}

// Moving the generation on first makes every earlier answer or retry for this placement stale, so
// one chain of requests is live at a time.
void SimulatedVideoAdService::RequestFill(Placement& placement) {
  ads_.RecordRequest(AdTarget::Video, placement.name, {});
  const std::uint64_t generation = ++placement.generation;
  placement.ready = false;
  // Drawn now rather than in the job, so the order of draws follows the order of requests, not the
  // timing of the service thread.
  const bool fills = ads_.RollFill(AdTarget::Video);
  const double answerAt = ads_.Now() + ads_.Settings().For(AdTarget::Video).latency;
  Placement* target = &placement;
  // The service thread answers at its time; the answer takes effect on the main thread, unless a
  // newer fill (or a show) has made it stale.
  ads_.ScheduleOnWorker(answerAt, [this, target, generation, fills] {
    if (fills) {
      ads_.PostToMain([target, generation] {
        if (target->generation == generation) target->ready = true;
      });
      return;
    }
    ads_.PostEvent(AdTarget::Video, target->name, "no-fill", "",
                   [target, generation] { return target->generation == generation; });
  });
  if (!fills) {
    // With a latency of 0.5, a request at 3 s that does not fill is reported at 3.5 s and repeated
    // at 13.5 s.
    ads_.ScheduleOnWorker(answerAt + kRefillSeconds, [this, target, generation] {
      ads_.PostToMain([this, target, generation] {
        if (target->generation == generation) RequestFill(*target);
      });
    });
  }
}

void SimulatedVideoAdService::Show(std::string_view name, std::function<void(VideoAdResult)> onResult) {
  Placement* placement = initialised_ ? Find(name) : nullptr;
  // Copied because the jobs and the end handler run after this call, when the viewed text may be
  // gone.
  const std::string id(name);
  // The service answers every show through the callback, a refused one with Failed.
  auto answer = [this, id](std::function<void(VideoAdResult)> callback, VideoAdResult result) {
    ads_.ScheduleOnWorker(ads_.Now(), [&ads = ads_, id, callback = std::move(callback), result] {
      const char* resultName = result == VideoAdResult::Finished  ? "finished"
                               : result == VideoAdResult::Skipped ? "skipped"
                                                                  : "failed";
      std::function<bool()> deliver;
      if (callback)
        deliver = [callback, result] {
          callback(result);
          return true;
        };
      ads.PostEvent(AdTarget::Video, id, "result", resultName, std::move(deliver));
    });
  };

  // Checked before the screen, so an empty or unknown placement is recorded as `NotReady` even
  // while another ad is up.
  if (placement == nullptr || !placement->ready) {
    ads_.RecordShow(AdTarget::Video, id, AdShowAnswer::NotReady);
    return answer(std::move(onResult), VideoAdResult::Failed);
  }
  // A busy screen leaves the fill unspent: the placement stays ready for a later try.
  if (ads_.ScreenBusy()) {
    ads_.RecordShow(AdTarget::Video, id, AdShowAnswer::Busy);
    return answer(std::move(onResult), VideoAdResult::Failed);
  }
  const AdFormatSettings& settings = ads_.Settings().For(AdTarget::Video);
  ++placement->generation;
  placement->ready = false;
  if (settings.outcome == AdOutcome::Failed) {
    ads_.RecordShow(AdTarget::Video, id, AdShowAnswer::Failed);
    answer(std::move(onResult), VideoAdResult::Failed);
    RequestFill(*placement);
    return;
  }
  ads_.RecordShow(AdTarget::Video, id, AdShowAnswer::Shown);
  const double now = ads_.Now();
  // The default placement is a plain video, the named ones rewarded videos (`VideoAdService`).
  ads_.BeginShowing({AdTarget::Video, id, true, now, now + settings.show, settings.outcome, !id.empty()},
                    [this, placement, answer, onResult = std::move(onResult)](AdOutcome outcome) {
                      answer(onResult, ResultOf(outcome));
                      // Asked for only now, so the placement is not ready while its own ad is
                      // still showing.
                      RequestFill(*placement);
                    });
}

}  // namespace platform
