/*
 * Loads and shows a banner, an interstitial and a rewarded video through one registered manager.
 * OnCreate registers the first copy and requests all three; a failed load sets a retry time that
 * OnFrame checks, while closing an interstitial or a rewarded video leads straight to the next
 * request. The static operations go through instance and do nothing without it. Asking for an
 * interstitial or a video that is still loading starts a routine that polls it for a limited time.
 * These paths share the ad pointers, which a failed load sets to null.
 */
#include "ads/ReklamScript.h"

#include <utility>

#include "platform/ads/AdServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Value.h"

namespace rollway {
namespace {

constexpr double kRetrySeconds = 30;
// Age in seconds at which an unanswered request counts as stale. It is checked only when the ad is
// asked for, so a stale request is not renewed by itself.
constexpr double kInterstitialStaleSeconds = 10;
constexpr double kRewardedStaleSeconds = 30;
// How long a show request waits for its ad. For an interstitial requested at 0 s and asked for at
// 9 s, the wait ends just after 11.5 s; asked for at 10 s, it is first requested again.
constexpr double kInterstitialWaitSeconds = 2.5;
constexpr double kRewardedWaitSeconds = 10;

// Strips whitespace from both ends. For " ab " first is 1 and the last match is 2, so two
// characters are kept; text of whitespace alone becomes empty.
std::string Trimmed(const std::string& text) {
  const char* space = " \t\r\n\f\v";
  const std::size_t first = text.find_first_not_of(space);
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}

/// A handler for an ad event that reaches the manager only while it exists.
template <class... Params>
std::function<void(Params...)> Bound(ReklamScript& manager, void (ReklamScript::*handler)(Params...)) {
  // The network's objects can outlive the manager, so the handler holds a Ref and does nothing
  // once the manager is gone.
  platform::Ref<ReklamScript> target(manager);
  return [target, handler](Params... args) {
    if (ReklamScript* alive = target.Get()) (alive->*handler)(args...);
  };
}

}  // namespace

platform::Ref<ReklamScript> ReklamScript::instance;

// --- Creation and the retries --------------------------------------------------------------------

void ReklamScript::OnCreate() {
  if (!instance) {
    instance = this;
    GetEngine().KeepAcrossLoads(Owner());
    // The callback is empty because the loads below start without waiting for it.
    if (platform::AdNetwork* network = Network()) network->Initialise([] {});
    // Trimming has to come before the first loads: IdFor tests for an empty id, and one made of
    // blanks must count as missing.
    bannerKimligi = Trimmed(bannerKimligi);
    interstitialKimligi = Trimmed(interstitialKimligi);
    rewardedVideoKimligi = Trimmed(rewardedVideoKimligi);
    testDeviceID = Trimmed(testDeviceID);
    BannerReklamYukle();
    InterstitialReklamYukle();
    RewardedReklamYukle();
  } else if (instance.Get() != this) {
    // Destroys only this component, not its owner as EngineAds does, so the rest of the object
    // stays.
    GetEngine().Destroy(*this);
  }
}

void ReklamScript::OnFrame() {
  // The times become finite only through a failed load: this is the retry 30 s later.
  const double now = Now();
  if (now >= bannerOtomatikYeniIstekZamani) {
    // Back to infinity before the load, so one failure leads to one retry and not to one in each
    // frame; the next failure sets a new time.
    bannerOtomatikYeniIstekZamani = std::numeric_limits<double>::infinity();
    BannerReklamYukle();
  }
  if (now >= interstitialOtomatikYeniIstekZamani) {
    interstitialOtomatikYeniIstekZamani = std::numeric_limits<double>::infinity();
    InterstitialReklamYukle();
  }
  if (now >= rewardedVideoOtomatikYeniIstekZamani) {
    rewardedVideoOtomatikYeniIstekZamani = std::numeric_limits<double>::infinity();
    RewardedReklamYukle();
  }
}

double ReklamScript::Now() const { return GetEngine().Time().RealTime(); }

platform::AdNetwork* ReklamScript::Network() const {
  platform::AdServices* services = platform::AdServices::Of(GetEngine());
  return services != nullptr ? services->Network() : nullptr;
}

// Chooses the id to load with. Outside test mode it is the own id, or nothing when that is empty,
// and the format is then not requested. In test mode the own id is used only together with a test
// device, which ReklamIstegiOlustur registers in the request; if either is empty, the test id is
// used.
std::optional<std::string> ReklamScript::IdFor(const std::string& ownId, const char* testId) const {
  if (!testModu && ownId.empty()) return std::nullopt;
  if (testModu && (testDeviceID.empty() || ownId.empty())) return std::string(testId);
  return ownId;
}

platform::LoadRequest ReklamScript::ReklamIstegiOlustur() const {
  platform::LoadRequestBuilder builder;
  if (testModu && !testDeviceID.empty()) builder.RegisterTestDevice(testDeviceID);
  if (cocuklaraYonelikReklamGoster) builder.TagChildDirected(true);
  return builder.Build();
}

// --- The loads -----------------------------------------------------------------------------------

void ReklamScript::BannerReklamYukle() {
  const auto id = IdFor(bannerKimligi, kTestBannerId);
  platform::AdNetwork* network = Network();
  if (!id || network == nullptr) return;
  // Unlike the other two formats, a banner is replaced even when it has loaded. As the new one
  // starts hidden, a reload also takes away a banner that was showing.
  if (bannerReklam) bannerReklam->Destroy();
  bannerReklam = network->CreateBanner(*id, platform::BannerSize::FullWidth, bannerPozisyonu);
  bannerReklam->failedToLoad.Subscribe({this, "BannerYuklenemedi"},
                                       Bound(*this, &ReklamScript::BannerYuklenemedi));
  bannerReklam->Load(ReklamIstegiOlustur());
  // A loaded banner stays hidden until it is asked for.
  bannerReklam->Hide();
}

void ReklamScript::InterstitialReklamYukle() {
  const auto id = IdFor(interstitialKimligi, kTestInterstitialId);
  platform::AdNetwork* network = Network();
  if (!id || network == nullptr) return;
  if (interstitialReklam) {
    // A loaded ad is kept, so asking again is harmless. One that is still loading is dropped for a
    // new request, which is how InsterstitialGoster renews a stale one.
    if (interstitialReklam->Loaded()) return;
    interstitialReklam->Destroy();
  }
  interstitialReklam = network->CreateInterstitial(*id);
  interstitialReklam->closed.Subscribe({this, "InterstitialDelegate"},
                                       Bound(*this, &ReklamScript::InterstitialDelegate));
  interstitialReklam->failedToLoad.Subscribe({this, "InterstitialYuklenemedi"},
                                             Bound(*this, &ReklamScript::InterstitialYuklenemedi));
  interstitialReklam->Load(ReklamIstegiOlustur());
  // Only InsterstitialGoster compares against this time: a request made at 100 s counts as stale
  // from 110 s on.
  interstitialIstekTimeoutZamani = Now() + kInterstitialStaleSeconds;
}

void ReklamScript::RewardedReklamYukle() {
  const auto id = IdFor(rewardedVideoKimligi, kTestRewardedVideoId);
  platform::AdNetwork* network = Network();
  if (!id || network == nullptr) return;
  // A loaded video is kept. Otherwise the same shared object is loaded again, without the Destroy
  // that the other formats get.
  if (rewardedVideoReklam && rewardedVideoReklam->Loaded()) return;
  rewardedVideoReklam = network->SharedRewardedVideo();
  // The object is shared and loaded again and again: detach first, so each handler is attached once.
  rewardedVideoReklam->closed.Unsubscribe({this, "RewardedVideoDelegate"});
  rewardedVideoReklam->closed.Subscribe({this, "RewardedVideoDelegate"},
                                        Bound(*this, &ReklamScript::RewardedVideoDelegate));
  rewardedVideoReklam->failedToLoad.Unsubscribe({this, "RewardedVideoYuklenemedi"});
  rewardedVideoReklam->failedToLoad.Subscribe({this, "RewardedVideoYuklenemedi"},
                                              Bound(*this, &ReklamScript::RewardedVideoYuklenemedi));
  rewardedVideoReklam->rewarded.Unsubscribe({this, "RewardedVideoOdullendir"});
  rewardedVideoReklam->rewarded.Subscribe({this, "RewardedVideoOdullendir"},
                                          Bound(*this, &ReklamScript::RewardedVideoOdullendir));
  // Load comes after the handlers are attached, so that an early answer finds them.
  rewardedVideoReklam->Load(ReklamIstegiOlustur(), *id);
  rewardedVideoIstekTimeoutZamani = Now() + kRewardedStaleSeconds;
}

// --- The network's events ------------------------------------------------------------------------

void ReklamScript::BannerYuklenemedi(const std::string& message) {
  platform::Log::Info(message);
  bannerOtomatikYeniIstekZamani = Now() + kRetrySeconds;
  // The null pointer makes BannerGoster request a banner at once instead of waiting for the retry.
  if (bannerReklam) {
    bannerReklam->Destroy();
    bannerReklam.reset();
  }
}

void ReklamScript::InterstitialYuklenemedi(const std::string& message) {
  platform::Log::Info(message);
  // A failure at 100 s is retried from 130 s on. Clearing the pointer below also ends a waiting
  // InsterstitialGosterRoutine, which stops at its next frame.
  interstitialOtomatikYeniIstekZamani = Now() + kRetrySeconds;
  if (interstitialReklam) {
    interstitialReklam->Destroy();
    interstitialReklam.reset();
  }
}

void ReklamScript::RewardedVideoYuklenemedi(const std::string& message) {
  platform::Log::Info(message);
  rewardedVideoOtomatikYeniIstekZamani = Now() + kRetrySeconds;
  // The shared object is the network's: only let go of it.
  rewardedVideoReklam.reset();
}

// Goes through the usual load, which does nothing if the closed ad still reports itself as loaded.
void ReklamScript::InterstitialDelegate() { InterstitialReklamYukle(); }

void ReklamScript::RewardedVideoDelegate() { RewardedReklamYukle(); }

// Each callback is used up by one reward: a second event without a new request finds odulDelegate
// empty and does nothing.
void ReklamScript::RewardedVideoOdullendir(const platform::AdReward& odul) {
  // Cleared before the call: a callback that asks for the next video sets its own callback.
  if (RewardedVideoOdul callback = std::exchange(odulDelegate, nullptr)) callback(odul);
}

// --- The static operations -----------------------------------------------------------------------

void ReklamScript::BannerReklamAl() {
  if (instance) instance->BannerReklamYukle();
}

void ReklamScript::BannerGoster() {
  if (!instance) return;
  // There is no banner before the first load or after a failed one. The load itself may leave the
  // pointer null, without an id or a network, so it is tested again before Show.
  if (!instance->bannerReklam) instance->BannerReklamYukle();
  if (instance->bannerReklam) instance->bannerReklam->Show();
}

void ReklamScript::BannerGizle() {
  if (instance && instance->bannerReklam) instance->bannerReklam->Hide();
}

bool ReklamScript::InterstitialHazirMi() {
  return instance && instance->interstitialReklam && instance->interstitialReklam->Loaded();
}

void ReklamScript::InterstitialReklamAl() {
  if (instance) instance->InterstitialReklamYukle();
}

void ReklamScript::InsterstitialGoster() {
  ReklamScript* self = instance.Get();
  if (self == nullptr) return;
  if (!self->interstitialReklam) self->InterstitialReklamYukle();
  if (!self->interstitialReklam) return;
  // Keeps at most one wait running: a repeated request replaces the earlier one and starts a new
  // time limit, so two routines cannot both show the ad.
  self->StopRoutine(self->interstitialGosterRoutine);
  if (self->interstitialReklam->Loaded()) {
    self->interstitialReklam->Show();
    return;
  }
  // A request this old will not answer any more: ask afresh.
  if (self->Now() >= self->interstitialIstekTimeoutZamani) self->InterstitialReklamYukle();
  // The routine reads interstitialReklam at each step and holds no copy, so it follows the object
  // that a fresh request puts there.
  self->interstitialGosterRoutine = self->StartRoutine(self->InsterstitialGosterRoutine());
}

bool ReklamScript::RewardedReklamHazirMi() {
  return instance && instance->rewardedVideoReklam && instance->rewardedVideoReklam->Loaded();
}

void ReklamScript::RewardedReklamAl() {
  if (instance) instance->RewardedReklamYukle();
}

void ReklamScript::RewardedReklamGoster(RewardedVideoOdul odulFonksiyonu) {
  ReklamScript* self = instance.Get();
  if (self == nullptr) return;
  if (!self->rewardedVideoReklam) self->RewardedReklamYukle();
  // Leaves before odulDelegate is touched: the new callback is dropped without a call, and an
  // earlier one stays in place.
  if (!self->rewardedVideoReklam) return;
  self->StopRoutine(self->rewardedVideoGosterRoutine);
  // Replaces the callback of an earlier request, which is then not called. It is set before Show,
  // so a reward reported at once finds it, and it stays set if the wait runs out.
  self->odulDelegate = std::move(odulFonksiyonu);
  if (self->rewardedVideoReklam->Loaded()) {
    self->rewardedVideoReklam->Show();
    return;
  }
  // Same renewal as for the interstitial, but only 30 s after the last request.
  if (self->Now() >= self->rewardedVideoIstekTimeoutZamani) self->RewardedReklamYukle();
  self->rewardedVideoGosterRoutine = self->StartRoutine(self->RewardedVideoGosterRoutine());
}

// --- The waits -----------------------------------------------------------------------------------

platform::Routine ReklamScript::InsterstitialGosterRoutine() {
  const double istekTimeoutAni = Now() + kInterstitialWaitSeconds;
  for (;;) {
    // Tested before the time limit, so an ad that becomes ready in the last frame of the wait is
    // still shown.
    if (interstitialReklam->Loaded()) {
      interstitialReklam->Show();
      co_return;
    }
    // Giving up ends only the wait. The request goes on, and an ad that loads later is there for
    // the next call.
    if (Now() > istekTimeoutAni) co_return;
    co_await platform::NextFrame();
    // It failed to load meanwhile.
    if (!interstitialReklam) co_return;
  }
}

platform::Routine ReklamScript::RewardedVideoGosterRoutine() {
  const double istekTimeoutAni = Now() + kRewardedWaitSeconds;
  for (;;) {
    if (rewardedVideoReklam->Loaded()) {
      rewardedVideoReklam->Show();
      co_return;
    }
    if (Now() > istekTimeoutAni) co_return;
    co_await platform::NextFrame();
    // RewardedVideoYuklenemedi lets go of the shared object, so a failed load ends the wait here,
    // without calling odulDelegate.
    if (!rewardedVideoReklam) co_return;
  }
}

// --- Names ---------------------------------------------------------------------------------------

void ReklamScript::Describe(platform::ClassBuilder<ReklamScript>& c) {
  using platform::Value;
  using platform::ValueKind;
  // Returning false refuses the write; the two readiness fields are computed at each read and have
  // nothing to store.
  auto readOnly = [](ReklamScript&, const Value&) { return false; };
  c.Field("bannerKimligi", &ReklamScript::bannerKimligi)
      .Field("interstitialKimligi", &ReklamScript::interstitialKimligi)
      .Field("rewardedVideoKimligi", &ReklamScript::rewardedVideoKimligi)
      .Field("testModu", &ReklamScript::testModu)
      .Field("testDeviceID", &ReklamScript::testDeviceID)
      .Field("cocuklaraYonelikReklamGoster", &ReklamScript::cocuklaraYonelikReklamGoster)
      .Field(
          "bannerPozisyonu", ValueKind::Text,
          [](const ReklamScript& r) -> Value {
            return std::string(platform::BannerPositionName(r.bannerPozisyonu));
          },
          [](ReklamScript& r, const Value& v) {
            // A new position shows only with the next banner, since BannerReklamYukle reads
            // bannerPozisyonu when it creates one.
            return platform::ParseBannerPosition(std::get<std::string>(v), r.bannerPozisyonu);
          })
      .Field(
          "InterstitialHazirMi", ValueKind::Bool,
          [](const ReklamScript&) -> Value { return InterstitialHazirMi(); }, readOnly)
      .Field(
          "RewardedReklamHazirMi", ValueKind::Bool,
          [](const ReklamScript&) -> Value { return RewardedReklamHazirMi(); }, readOnly);
  // The static operations act on the registered manager, whichever copy is named.
  c.Operation("BannerReklamAl", &ReklamScript::CallBannerReklamAl)
      .Operation("BannerGoster", &ReklamScript::CallBannerGoster)
      .Operation("BannerGizle", &ReklamScript::CallBannerGizle)
      .Operation("InterstitialReklamAl", &ReklamScript::CallInterstitialReklamAl)
      .Operation("InsterstitialGoster", &ReklamScript::CallInsterstitialGoster)
      .Operation("RewardedReklamAl", &ReklamScript::CallRewardedReklamAl)
      .Operation("RewardedReklamGoster", &ReklamScript::CallRewardedReklamGoster);
}

}  // namespace rollway
