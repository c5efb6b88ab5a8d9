/*
 * Keeps one interstitial in a cycle: OnStart requests it, ReklamAc starts a routine that polls
 * until it has loaded and shows it, and its closed event requests the next. The steps share
 * reklamObjesi, which stays null without an ad network; the routine then keeps waiting too.
 */
#include "ads/ReklamInterstitial.h"

#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace rollway {

void ReklamInterstitial::OnStart() { YeniReklamAl(); }

void ReklamInterstitial::YeniReklamAl() {
  platform::AdServices* services = platform::AdServices::Of(GetEngine());
  platform::AdNetwork* network = services != nullptr ? services->Network() : nullptr;
  if (network == nullptr) return;
  if (reklamObjesi) reklamObjesi->Destroy();
  reklamObjesi = network->CreateInterstitial(reklamKimligi);
  platform::Ref<ReklamInterstitial> self(*this);
  reklamObjesi->closed.Subscribe({this, "YeniReklamAl"}, [self] {
    if (ReklamInterstitial* alive = self.Get()) alive->YeniReklamAl();
  });
  reklamObjesi->Load(platform::LoadRequestBuilder().Build());
}

void ReklamInterstitial::ReklamAc(bool goster) {
  if (!goster) return;
  platform::Log::Info("Çalıştı");
  // Must match the name registered in Describe; otherwise nothing starts and nothing reports it.
  if (const platform::OperationInfo* routine = Class().FindOperation("ReklamiGoster"))
    routine->call(*this, nullptr);
}

platform::Routine ReklamInterstitial::ReklamiGoster() {
  for (;;) {
    // Read afresh each frame, because YeniReklamAl can replace the object during the wait.
    if (reklamObjesi && reklamObjesi->Loaded()) {
      reklamObjesi->Show();
      co_return;
    }
    co_await platform::NextFrame();
  }
}

void ReklamInterstitial::Describe(platform::ClassBuilder<ReklamInterstitial>& c) {
  c.Field("reklamKimligi", &ReklamInterstitial::reklamKimligi)
      .Operation("YeniReklamAl", &ReklamInterstitial::YeniReklamAl)
      .Operation("ReklamAc", &ReklamInterstitial::ReklamAc)
      .Operation("ReklamiGoster", &ReklamInterstitial::ReklamiGoster);
}

}  // namespace rollway
