/*
 * Simulates an ad network whose loads and shows answer later, never inside the call that asked. A
 * load or show runs on the main thread, decides its result there and hands a job to the service
 * thread; that job posts a handler back to the main thread, where the ad's state changes and its
 * event is raised. Each ad keeps a load counter that the posted handlers compare with the number
 * they carry, so late answers cannot disturb a newer load. Jobs and posted handlers hold ads
 * weakly, so an ad its owner has dropped just stays silent.
 */
#include "platform/ads/SimulatedAdNetwork.h"

#include <fmt/format.h>

#include <cstdint>

#include "platform/ads/SimulatedAds.h"
#include "platform/core/Value.h"

namespace platform {
namespace {

// Only Loaded lets an ad be shown; after Failed or Closed it takes a new load to get back there.
enum class LoadState : std::uint8_t { Idle, Loading, Loaded, Failed, Closed };

/// An ad's load state, which load is the current one (an answer to an older load is dropped), and
/// whether it was destroyed. Main thread only: the service thread's answers change it when the
/// frame start passes them on.
struct LoadCore {
  LoadState state = LoadState::Idle;
  // Zero until the first load, which becomes number 1; it only ever grows.
  std::uint64_t generation = 0;
  bool destroyed = false;

  /// Whether an answer to the load `of` still concerns this ad.
  bool Current(std::uint64_t of) const { return !destroyed && generation == of; }
};

constexpr const char* kNoAdUnitId = "no ad unit id";

/// Starts a load of `ad` (which has a `core` and a `failedToLoad` event) under `adUnitId`: records
/// it, draws whether it fills, and lets the service thread answer once the latency has passed.
template <class Ad>
void StartLoad(SimulatedAds& ads, const std::shared_ptr<Ad>& ad, AdTarget target, const std::string& adUnitId,
               const LoadRequest& request) {
  ads.RecordRequest(target, adUnitId, request);
  // Raising the number is what cancels an earlier load: if load 1 is still pending when load 2
  // starts, the answer to 1 finds the number at 2 and is dropped.
  const std::uint64_t generation = ++ad->core.generation;
  ad->core.state = LoadState::Loading;
  const AdFormatSettings& settings = ads.Settings().For(target);
  // Drawn now rather than in the job, so the draws follow the order of the Load calls and not the
  // timing of the worker. An empty ad unit id always fails and uses up no draw.
  const bool fills = !adUnitId.empty() && ads.RollFill(target);
  std::string message = adUnitId.empty() ? kNoAdUnitId : settings.message;
  // A pending answer must not keep the ad alive.
  std::weak_ptr<Ad> weak = ad;
  // The service thread answers once the latency has passed; the answer takes effect, or is dropped
  // as stale, on the main thread.
  ads.ScheduleOnWorker(ads.Now() + settings.latency, [&ads, weak, generation, fills, target, adUnitId,
                                                      message = std::move(message)] {
    if (fills) {
      ads.PostToMain([weak, generation] {
        const std::shared_ptr<Ad> self = weak.lock();
        if (!self || !self->core.Current(generation)) return;
        self->core.state = LoadState::Loaded;
        // Compiled in only for an ad type that has Appeared, here the banner. It runs after the
        // state is Loaded, so the banner already counts as visible.
        if constexpr (requires { self->Appeared(); }) self->Appeared();
      });
      return;
    }
    ads.PostEvent(target, adUnitId, "failed-to-load", message, [weak, generation, message] {
      const std::shared_ptr<Ad> self = weak.lock();
      if (!self || !self->core.Current(generation)) return false;
      // Set before the event is raised, because a handler may load again at once; set afterwards,
      // it would overwrite that new load's Loading state.
      self->core.state = LoadState::Failed;
      self->failedToLoad.Raise(message);
      return true;
    });
  });
}

}  // namespace

class SimulatedAdNetwork::SimBanner final : public Banner, public std::enable_shared_from_this<SimBanner> {
 public:
  SimBanner(SimulatedAds& ads, std::string adUnitId, BannerPosition position)
      : ads_(ads), adUnitId_(std::move(adUnitId)), position_(position) {}

  void Load(const LoadRequest& request) override {
    if (core.destroyed) return;
    StartLoad(ads_, shared_from_this(), AdTarget::Banner, adUnitId_, request);
  }
  void Show() override {
    if (core.destroyed) return;
    // Remembered even when no ad is there yet, so that Appeared can bring the banner up later.
    shown_ = true;
    ads_.RecordShow(AdTarget::Banner, adUnitId_,
                    core.state == LoadState::Loaded ? AdShowAnswer::Shown : AdShowAnswer::NotReady);
  }
  // Leaves the loaded ad in place, so a later Show brings it back without a new load.
  void Hide() override { shown_ = false; }
  /// Its ad has loaded: a banner asked to show before it did comes onto the screen now, and that
  /// showing is recorded as one asked for when loaded is.
  void Appeared() {
    if (shown_) ads_.RecordShow(AdTarget::Banner, adUnitId_, AdShowAnswer::Shown);
  }
  void Destroy() override {
    core.destroyed = true;
    shown_ = false;
  }

  // Since loading again leaves the Loaded state, a banner on the screen disappears until the new
  // ad arrives.
  bool Visible() const { return shown_ && !core.destroyed && core.state == LoadState::Loaded; }
  const std::string& AdUnitId() const { return adUnitId_; }
  BannerPosition Position() const { return position_; }

  LoadCore core;

 private:
  SimulatedAds& ads_;
  const std::string adUnitId_;
  const BannerPosition position_;
  bool shown_ = false;
};

class SimulatedAdNetwork::SimInterstitial final : public Interstitial,
                                                  public std::enable_shared_from_this<SimInterstitial> {
 public:
  SimInterstitial(SimulatedAds& ads, std::string adUnitId) : ads_(ads), adUnitId_(std::move(adUnitId)) {}

  void Load(const LoadRequest& request) override {
    if (core.destroyed) return;
    StartLoad(ads_, shared_from_this(), AdTarget::Interstitial, adUnitId_, request);
  }
  bool Loaded() const override { return !core.destroyed && core.state == LoadState::Loaded; }
  void Show() override {
    if (core.destroyed) return;
    // Readiness is checked before the screen. An interstitial already showing is still Loaded, so
    // a second Show passes this line and is left to the busy check below.
    if (!Loaded()) return ads_.RecordShow(AdTarget::Interstitial, adUnitId_, AdShowAnswer::NotReady);
    if (ads_.ScreenBusy()) return ads_.RecordShow(AdTarget::Interstitial, adUnitId_, AdShowAnswer::Busy);
    ads_.RecordShow(AdTarget::Interstitial, adUnitId_, AdShowAnswer::Shown);
    const double now = ads_.Now();
    std::weak_ptr<SimInterstitial> weak = shared_from_this();
    const std::uint64_t generation = core.generation;
    // The end time is the start plus the configured seconds: shown at 12 with 5 seconds, it ends
    // at 17. An infinite setting gives an infinite end, so time alone never closes it.
    ads_.BeginShowing({AdTarget::Interstitial, adUnitId_, false, now,
                       now + ads_.Settings().For(AdTarget::Interstitial).show, AdOutcome::Closed},
                      [&ads = ads_, weak, generation, id = adUnitId_](AdOutcome) {
                        // Due at once, yet sent through the worker, so that the close reaches the
                        // game as a posted event like any other and not from inside the call that
                        // ended the showing.
                        ads.ScheduleOnWorker(ads.Now(), [&ads, weak, generation, id] {
                          ads.PostEvent(AdTarget::Interstitial, id, "closed", "", [weak, generation] {
                            const auto self = weak.lock();
                            if (!self || self->core.destroyed) return false;
                            // A load asked for while it showed is the current one now.
                            if (self->core.generation == generation) self->core.state = LoadState::Closed;
                            self->closed.Raise();
                            return true;
                          });
                        });
                      });
  }
  void Destroy() override { core.destroyed = true; }

  LoadCore core;

 private:
  SimulatedAds& ads_;
  const std::string adUnitId_;
};

class SimulatedAdNetwork::SimRewardedVideo final : public RewardedVideo,
                                                   public std::enable_shared_from_this<SimRewardedVideo> {
 public:
  explicit SimRewardedVideo(SimulatedAds& ads) : ads_(ads) {}

  void Load(const LoadRequest& request, const std::string& adUnitId) override {
    adUnitId_ = adUnitId;
    StartLoad(ads_, shared_from_this(), AdTarget::Rewarded, adUnitId_, request);
  }
  bool Loaded() const override { return core.state == LoadState::Loaded; }
  void Show() override {
    if (!Loaded()) return ads_.RecordShow(AdTarget::Rewarded, adUnitId_, AdShowAnswer::NotReady);
    if (ads_.ScreenBusy()) return ads_.RecordShow(AdTarget::Rewarded, adUnitId_, AdShowAnswer::Busy);
    const AdFormatSettings& settings = ads_.Settings().For(AdTarget::Rewarded);
    // This outcome never takes the screen. The state becomes Closed right away, so another Show is
    // answered as not ready, while the closed event still arrives later through ScheduleEnd.
    if (settings.outcome == AdOutcome::Failed) {
      ads_.RecordShow(AdTarget::Rewarded, adUnitId_, AdShowAnswer::Failed);
      core.state = LoadState::Closed;
      ScheduleEnd(AdOutcome::Failed);
      return;
    }
    ads_.RecordShow(AdTarget::Rewarded, adUnitId_, AdShowAnswer::Shown);
    const double now = ads_.Now();
    ads_.BeginShowing({AdTarget::Rewarded, adUnitId_, true, now, now + settings.show, settings.outcome, true},
                      [this](AdOutcome outcome) { ScheduleEnd(outcome); });
  }

  LoadCore core;

 private:
  /// The shown video ended: the service thread raises the reward (for a finished video) and the close.
  void ScheduleEnd(AdOutcome outcome) {
    std::weak_ptr<SimRewardedVideo> weak = shared_from_this();
    const std::uint64_t generation = core.generation;
    // Copied here on the main thread, so the job does not read the settings from the worker.
    const AdReward reward = ads_.Settings().reward;
    ads_.ScheduleOnWorker(ads_.Now(), [&ads = ads_, weak, generation, outcome, reward, id = adUnitId_] {
      // Posted ahead of the close, from the same job. A finished video therefore posts two events,
      // a skipped or failed one only the close.
      if (outcome == AdOutcome::Finished) {
        ads.PostEvent(AdTarget::Rewarded, id, "rewarded",
                      fmt::format("{} {}", reward.type, FormatFloat(static_cast<float>(reward.amount))),
                      [weak, reward] {
                        const auto video = weak.lock();
                        if (video) video->rewarded.Raise(reward);
                        return video != nullptr;
                      });
      }
      ads.PostEvent(AdTarget::Rewarded, id, "closed", AdOutcomeName(outcome), [weak, generation] {
        const auto video = weak.lock();
        if (!video) return false;
        if (video->core.generation == generation) video->core.state = LoadState::Closed;
        video->closed.Raise();
        return true;
      });
    });
  }

  SimulatedAds& ads_;
  std::string adUnitId_;
};

SimulatedAdNetwork::SimulatedAdNetwork(SimulatedAds& ads) : ads_(ads) {}

SimulatedAdNetwork::~SimulatedAdNetwork() = default;

void SimulatedAdNetwork::Initialise(std::function<void()> onDone) {
  // Set at once, before onDone has run. An empty onDone is allowed and posts nothing.
  initialised_ = true;
  ads_.ScheduleOnWorker(ads_.Now(), [&ads = ads_, onDone = std::move(onDone)] {
    if (onDone) ads.PostToMain(onDone);
  });
}

std::shared_ptr<Banner> SimulatedAdNetwork::CreateBanner(const std::string& adUnitId, BannerSize,
                                                         BannerPosition position) {
  // Clears out banners that were released or destroyed, as nothing else shortens the list. The
  // rest keep their order, which the oldest-first visit relies on.
  std::erase_if(banners_, [](const std::weak_ptr<SimBanner>& banner) {
    const auto alive = banner.lock();
    return !alive || alive->core.destroyed;
  });
  auto banner = std::make_shared<SimBanner>(ads_, adUnitId, position);
  banners_.push_back(banner);
  return banner;
}

std::shared_ptr<Interstitial> SimulatedAdNetwork::CreateInterstitial(const std::string& adUnitId) {
  // Not remembered here, so the caller must hold on to it: once released, even a showing
  // interstitial raises no closed event.
  return std::make_shared<SimInterstitial>(ads_, adUnitId);
}

std::shared_ptr<RewardedVideo> SimulatedAdNetwork::SharedRewardedVideo() {
  // Made on first use and then owned by the network, so its load state lasts even while no caller
  // holds it.
  if (!rewarded_) rewarded_ = std::make_shared<SimRewardedVideo>(ads_);
  return rewarded_;
}

void SimulatedAdNetwork::ForEachVisibleBanner(
    const std::function<void(const std::string& adUnitId, BannerPosition position)>& visit) const {
  for (const auto& weak : banners_) {
    // The lock keeps the banner alive during the visit, and the id passed is a reference into it.
    // The visitor must not create banners, since that changes the list being walked.
    if (const auto banner = weak.lock(); banner && banner->Visible())
      visit(banner->AdUnitId(), banner->Position());
  }
}

std::vector<SimulatedAdNetwork::VisibleBanner> SimulatedAdNetwork::VisibleBanners() const {
  std::vector<VisibleBanner> visible;
  ForEachVisibleBanner([&visible](const std::string& adUnitId, BannerPosition position) {
    // Copies the id, so the result stays usable after the banners are gone.
    visible.push_back({adUnitId, position});
  });
  return visible;
}

}  // namespace platform
