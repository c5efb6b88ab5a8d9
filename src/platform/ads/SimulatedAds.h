#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/AdEventQueue.h"
#include "platform/ads/AdEventThread.h"
#include "platform/ads/AdServices.h"
#include "platform/ads/AdSimulationSettings.h"
#include "platform/ads/LoadRequest.h"
#include "platform/ads/SecondAdNetwork.h"
#include "platform/core/EngineSystem.h"

namespace platform {

class Clock;
class SimulatedAdNetwork;
class SimulatedSecondAdNetwork;
class SimulatedVideoAdService;

/// How a request to show an ad was answered.
enum class AdShowAnswer {
  Shown,
  NotReady,  // nothing had loaded
  Busy,      // another ad was on the screen
  Failed,    // the video failed to play (the outcome setting said so)
};
const char* AdShowAnswerName(AdShowAnswer answer);

/// One load asked of a simulated service. The engine's video ads record each placement's fill.
struct AdRequestRecord {
  AdTarget target = AdTarget::Banner;
  std::string adUnitId;  // for video ads the placement; empty for the default placement
  std::vector<std::string> testDevices;
  bool childDirected = false;
  double time = 0;  // real time of the request
};

/// One request to show an ad, with its answer.
struct AdShowRecord {
  AdTarget target = AdTarget::Banner;
  std::string adUnitId;
  AdShowAnswer answer = AdShowAnswer::Shown;
  double time = 0;
};

/// One event a simulated service raised: "failed-to-load", "closed", "rewarded", "result" (engine
/// video ads) or "no-fill" (services that report no failure to the game).
struct AdEventRecord {
  AdTarget target = AdTarget::Banner;
  std::string adUnitId;
  std::string event;
  std::string detail;        // the failure message, the reward ("coins 10"), the result ("finished")
  std::thread::id raisedOn;  // the service's own thread
  double time = 0;           // real time at which the game heard it
};

/// The full-screen ad on the screen. In the window it is drawn as a test ad with a close button
/// (and for rewarded videos a countdown to `closesAt` that may be skipped); headless it ends by
/// itself at `closesAt`. Either way nothing in the engine waits for it.
struct ScreenAd {
  AdTarget target = AdTarget::Interstitial;
  std::string adUnitId;
  /// A video that may be watched to its end or skipped (otherwise it can only be closed).
  bool rewarded = false;
  double shownAt = 0;
  double closesAt = 0;  // infinity: it stays until ended by hand
  /// How it ends when the viewer is left alone.
  AdOutcome outcome = AdOutcome::Closed;
  /// A reward is paid for watching it to its end (a rewarded video; a video that is not one may be
  /// skipped and pays nothing), and its plate counts down to it.
  bool paysReward = false;
};

/// The ad services of a build without real ad SDKs: the engine's video ads, an ad network and a
/// second network, simulated so that they behave like the real kind. Loads answer after a latency
/// and may fail with a message; a shown ad takes the screen until it ends; the events come from a
/// thread of the services' own (see `AdEventThread`) and reach the game at the start of a frame.
///
/// Threads: every ad's state lives on the main thread. The service thread (`AdEventThread`) only
/// does what an SDK's thread does: it raises each answer at its own time, alongside the frame loop,
/// by posting it to the `AdEventQueue`; the frame start drains the queue, and only then does an ad
/// change (loaded, failed, closed) and the game hear of it. An answer to a load that has since been
/// replaced, or to an ad since destroyed, is dropped there and is not recorded.
///
/// Time is the engine clock's real time. With `Options::realTime` off (tests, the console, headless
/// runs, which drive that clock) every frame hears exactly the events due by its clock, so runs
/// give the same answers in the same frames with the same seed (see `AdEventThread` for how); on
/// (the window), the services keep time by themselves and never hold a frame up. Fills are drawn
/// from one random stream per target, seeded from `Options::seed`. Every request, show and event is
/// recorded.
///
/// While a full-screen ad is on the screen the services cover the game (`CoversGame`): the engine
/// stops game time and sound until it ends.
///
/// Every simulated ad is a test ad, whatever its ids: the published test ids of a network load like
/// any other id, and an empty ad unit id fails to load.
class SimulatedAds final : public EngineSystem, public AdServices {
 public:
  struct Options {
    std::uint64_t seed = 1;
    SecondAdNetworkConfig secondNetwork;
    /// The engine runs on the real clock: the service thread keeps time by itself.
    bool realTime = false;
    /// The services' events are raised on a thread of their own, as a real SDK's are; false where
    /// the host has no threads (a browser's page): they are raised at the frame start they fall due
    /// by, on the frame's thread, through the same queue.
    bool ownThread = true;
  };

  /// `clock` is the engine's clock, which must outlive the services.
  SimulatedAds(const Clock& clock, Options options);
  ~SimulatedAds() override;

  VideoAdService* VideoAds() override;
  AdNetwork* Network() override;
  SecondAdNetwork* SecondNetwork() override;
  SimulatedVideoAdService& VideoSimulation() { return *video_; }
  SimulatedAdNetwork& NetworkSimulation() { return *network_; }
  SimulatedSecondAdNetwork& SecondNetworkSimulation() { return *second_; }

  /// Changes apply to the loads and shows asked for afterwards.
  AdSimulationSettings& Settings() { return settings_; }
  const AdSimulationSettings& Settings() const { return settings_; }

  /// The records since the previous call of the same kind, oldest first.
  std::vector<AdRequestRecord> TakeRequests() { return std::exchange(requests_, {}); }
  std::vector<AdShowRecord> TakeShows() { return std::exchange(shows_, {}); }
  std::vector<AdEventRecord> TakeEvents() { return std::exchange(events_, {}); }

  /// The full-screen ad showing now, if any.
  const std::optional<ScreenAd>& Showing() const { return showing_; }
  enum class EndAnswer { Ended, NothingShowing, NotThatKind };
  /// Ends the ad on the screen as the viewer would: `Closed` for an ad that can only be closed,
  /// `Finished`, `Skipped` or `Failed` for a rewarded video. Its events come in the next frame.
  EndAnswer EndShowing(AdOutcome outcome);

  /// The thread the events are raised on (a default id until the first event).
  std::thread::id ServiceThread() const { return thread_.WorkerId(); }

  /// Ends a shown ad whose time is up, tells the service thread the time, and passes the events it
  /// raised to the game (driven: after every event due by now has been raised).
  void BeginFrame() override;
  /// True while a full-screen ad is on the screen.
  bool CoversGame() const override { return showing_.has_value(); }

  // --- For the simulated services: main thread unless said otherwise -----------------------------
  double Now() const;
  /// Whether the next load of the target fills, drawn from the target's stream.
  bool RollFill(AdTarget target);
  /// Runs `job` on the service thread once the engine's real time has reached `due`, alongside the
  /// frame loop (see `AdEventThread`); a job touches no ad, it posts what it has to say.
  void ScheduleOnWorker(double due, AdEventThread::Job job);
  /// Service thread: hands an event to the main thread, which runs `deliver` (which applies it to
  /// its ad and raises it to the game, and answers false when the ad is gone or loading anew, so the
  /// event is dropped) and records the event unless it was dropped. An empty `deliver`: nobody
  /// listens, the event is only recorded.
  void PostEvent(AdTarget target, std::string adUnitId, std::string event, std::string detail,
                 std::function<bool()> deliver);
  /// Service thread: a call for the main thread that is no event of the game's.
  void PostToMain(AdEventQueue::Call call);
  void RecordRequest(AdTarget target, std::string adUnitId, const LoadRequest& request);
  void RecordShow(AdTarget target, std::string adUnitId, AdShowAnswer answer);
  bool ScreenBusy() const { return showing_.has_value(); }
  /// Puts an ad on the screen (which must be free); `onEnd` runs on the main thread with how it
  /// ended.
  void BeginShowing(ScreenAd ad, std::function<void(AdOutcome)> onEnd);

 private:
  void End(AdOutcome outcome);
  template <class Record>
  static void Keep(std::vector<Record>& records, Record record);

  const Clock& clock_;
  AdSimulationSettings settings_;
  std::array<std::mt19937_64, kAdTargetCount> fillStreams_;
  std::vector<AdRequestRecord> requests_;
  std::vector<AdShowRecord> shows_;
  std::vector<AdEventRecord> events_;
  std::optional<ScreenAd> showing_;
  std::function<void(AdOutcome)> onShowingEnd_;
  std::unique_ptr<SimulatedVideoAdService> video_;
  std::unique_ptr<SimulatedAdNetwork> network_;
  std::unique_ptr<SimulatedSecondAdNetwork> second_;
  AdEventQueue queue_;
  AdEventThread thread_;  // last: joined before anything its jobs use goes away
};

}  // namespace platform
