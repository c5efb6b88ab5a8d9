#include "platform/ads/SimulatedAds.h"

#include <cstddef>

#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/ads/SimulatedSecondAdNetwork.h"
#include "platform/ads/SimulatedVideoAdService.h"
#include "platform/core/Clock.h"
#include "platform/core/EnumNames.h"

namespace platform {
namespace {

// Driven clocks add up frame times in floating point; an ad due to close at 1 s must not miss the
// frame whose clock reads 0.9999999.
constexpr double kTimeTolerance = 1e-6;
// Nobody may read the records in a long headless run: keep the latest ones only.
constexpr std::size_t kMaxRecords = 10000;

std::uint64_t SplitMix(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

}  // namespace

const char* AdShowAnswerName(AdShowAnswer answer) {
  static constexpr EnumNames<AdShowAnswer, 4> kNames{{
      {AdShowAnswer::Shown, "shown"},
      {AdShowAnswer::NotReady, "not-ready"},
      {AdShowAnswer::Busy, "busy"},
      {AdShowAnswer::Failed, "failed"},
  }};
  return kNames.Name(answer);
}

SimulatedAds::SimulatedAds(const Clock& clock, Options options)
    : clock_(clock),
      thread_(!options.ownThread ? AdEventThread::Timing::FrameThread
              : options.realTime ? AdEventThread::Timing::Real
                                 : AdEventThread::Timing::Driven) {
  for (std::size_t i = 0; i < kAdTargetCount; ++i)
    fillStreams_[i].seed(SplitMix(options.seed * kAdTargetCount + i));
  video_ = std::make_unique<SimulatedVideoAdService>(*this);
  network_ = std::make_unique<SimulatedAdNetwork>(*this);
  second_ = std::make_unique<SimulatedSecondAdNetwork>(*this, std::move(options.secondNetwork));
}

SimulatedAds::~SimulatedAds() = default;

VideoAdService* SimulatedAds::VideoAds() { return video_.get(); }
AdNetwork* SimulatedAds::Network() { return network_.get(); }
SecondAdNetwork* SimulatedAds::SecondNetwork() { return second_.get(); }

double SimulatedAds::Now() const { return clock_.RealTime(); }

bool SimulatedAds::RollFill(AdTarget target) {
  const float fill = settings_.For(target).fill;
  // 53 random bits give a uniform value in [0, 1): a fill of 1 always fills, 0 never does.
  const double draw = static_cast<double>(fillStreams_[static_cast<std::size_t>(target)]() >> 11) * 0x1.0p-53;
  return draw < fill;
}

void SimulatedAds::ScheduleOnWorker(double due, AdEventThread::Job job) {
  thread_.Schedule(due, std::move(job));
}

void SimulatedAds::PostEvent(AdTarget target, std::string adUnitId, std::string event, std::string detail,
                             std::function<bool()> deliver) {
  AdEventRecord record{
      target, std::move(adUnitId), std::move(event), std::move(detail), std::this_thread::get_id(), 0};
  queue_.Post([this, record = std::move(record), deliver = std::move(deliver)]() mutable {
    // Dropped when the ad is gone or loading anew: nothing was raised, so nothing is recorded.
    if (deliver && !deliver()) return;
    record.time = Now();
    Keep(events_, std::move(record));
  });
}

void SimulatedAds::PostToMain(AdEventQueue::Call call) { queue_.Post(std::move(call)); }

void SimulatedAds::RecordRequest(AdTarget target, std::string adUnitId, const LoadRequest& request) {
  Keep(requests_,
       AdRequestRecord{target, std::move(adUnitId), request.testDevices, request.childDirected, Now()});
}

void SimulatedAds::RecordShow(AdTarget target, std::string adUnitId, AdShowAnswer answer) {
  Keep(shows_, AdShowRecord{target, std::move(adUnitId), answer, Now()});
}

template <class Record>
void SimulatedAds::Keep(std::vector<Record>& records, Record record) {
  if (records.size() >= kMaxRecords) records.erase(records.begin(), records.begin() + kMaxRecords / 10);
  records.push_back(std::move(record));
}

void SimulatedAds::BeginShowing(ScreenAd ad, std::function<void(AdOutcome)> onEnd) {
  showing_ = std::move(ad);
  onShowingEnd_ = std::move(onEnd);
}

SimulatedAds::EndAnswer SimulatedAds::EndShowing(AdOutcome outcome) {
  if (!showing_) return EndAnswer::NothingShowing;
  if ((outcome == AdOutcome::Closed) == showing_->rewarded) return EndAnswer::NotThatKind;
  End(outcome);
  return EndAnswer::Ended;
}

void SimulatedAds::End(AdOutcome outcome) {
  showing_.reset();
  // The screen is free before the owner hears of it: its handler may show the next ad.
  if (auto onEnd = std::exchange(onShowingEnd_, nullptr)) onEnd(outcome);
}

void SimulatedAds::BeginFrame() {
  const double now = Now();
  if (showing_ && now + kTimeTolerance >= showing_->closesAt) End(showing_->outcome);
  thread_.AdvanceTo(now);
  queue_.Drain();
}

}  // namespace platform
