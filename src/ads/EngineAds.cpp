/*
 * Shows the engine's video ads and pays gems for a rewarded one watched to its end. The component
 * registers itself in `Instance` as it starts, is kept across scene loads and initialises the ad
 * service, which later calls look up afresh. Both kinds of ad share `counter`: calls for a normal
 * ad raise it until one may show, and showing either kind sets it back to zero. A rewarded video's
 * outcome arrives through a callback, which alone leads to the payout.
 */
#include "ads/EngineAds.h"

#include "audio/SoundManager.h"
#include "game/GlobalValue.h"
#include "game/SetupGameValue.h"
#include "platform/ads/AdServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace rollway {

platform::Ref<EngineAds> EngineAds::Instance;

void EngineAds::OnCreate() {
  // A later copy goes at the end of this frame; the engine starts nothing on its way out.
  if (Instance) GetEngine().Destroy(Owner());
}

void EngineAds::OnStart() {
  Instance = this;
  GetEngine().KeepAcrossLoads(Owner());
  // Without the service the instance stays registered and simply never finds an ad ready.
  platform::VideoAdService* service = Service();
  // The id and test mode are read only here, so they must be set before the component starts.
  if (service != nullptr && service->Supported()) service->Initialise(ENGINE_ANDROID_ID, isTestMode);
}

platform::VideoAdService* EngineAds::Service() const {
  platform::AdServices* services = platform::AdServices::Of(GetEngine());
  return services != nullptr ? services->VideoAds() : nullptr;
}

bool EngineAds::isRewardedAdReady() {
  platform::VideoAdService* service = Service();
  return service != nullptr && service->PlacementReady(kRewardedPlacement);
}

void EngineAds::ShowRewardVideo() { ShowRewardedAd(); }

void EngineAds::ShowNormalAd() {
  counter = GlobalValue::SaturatingAdd(counter, 1);  // a counter set to the top stays there
  const std::int32_t threshold =
      SetupGameValue::Instance ? SetupGameValue::Instance->showAdWhenGameoverTimes : b4showFullAds;
  platform::VideoAdService* service = Service();
  // The count is cleared only when an ad is shown. With a threshold of 3, calls one and two just
  // count; if nothing is ready on the third, the counter stays at 3 and the next call, at 4, tries
  // again.
  if (counter >= threshold && service != nullptr && service->PlacementReady()) {
    service->ShowDefaultPlacement();
    counter = 0;
  }
}

void EngineAds::ShowRewardedAd() {
  platform::VideoAdService* service = Service();
  if (service == nullptr || !service->PlacementReady(kRewardedPlacement)) return;
  platform::Ref<EngineAds> self(*this);
  // The result may come after this component is destroyed, so the callback holds a Ref and not
  // `this`; a result that finds it gone is dropped, unpaid.
  service->ShowPlacement(kRewardedPlacement, [self](platform::VideoAdResult result) {
    if (EngineAds* alive = self.Get()) alive->HandleShowResult(result);
  });
  // A rewarded video restarts the interstitial count, whatever its result turns out to be.
  counter = 0;
}

bool EngineAds::LogShowResult(platform::VideoAdResult result) {
  switch (result) {
    case platform::VideoAdResult::Failed:
      platform::Log::Error("The ad failed to be shown.");
      return false;
    case platform::VideoAdResult::Skipped:
      platform::Log::Info("The ad was skipped before reaching the end.");
      return false;
    case platform::VideoAdResult::Finished:
      platform::Log::Info("The ad was successfully shown.");
      return true;
  }
  // Reached only by a value outside the cases above, which earns nothing.
  return false;
}

void EngineAds::HandleShowResult(platform::VideoAdResult result) {
  if (!LogShowResult(result)) return;
  const std::int32_t reward =
      SetupGameValue::Instance ? SetupGameValue::Instance->rewardedGemWatchAd : coinReward;
  GlobalValue::AddStoreDiamond(reward);
  // Must follow the addition, or the sync would miss the new gems.
  GlobalValue::SyncToDisk();
  if (SoundManager::Instance) SoundManager::PlaySfx(SoundManager::Instance->soundRewarded);
}

void EngineAds::Describe(platform::ClassBuilder<EngineAds>& c) {
  c.Field("coinReward", &EngineAds::coinReward)
      .Field("ENGINE_ANDROID_ID", &EngineAds::ENGINE_ANDROID_ID)
      .Field("ENGINE_IOS_ID", &EngineAds::ENGINE_IOS_ID)
      .Field("isTestMode", &EngineAds::isTestMode)
      .Field("b4showFullAds", &EngineAds::b4showFullAds)
      .Field("counter", &EngineAds::counter)
      .ReadOnlyField("isRewardedAdReady", platform::ValueKind::Bool,
                     [](const EngineAds& ads) -> platform::Value {
                       // The cast is needed because the method isn't const, though it changes no
                       // field.
                       return const_cast<EngineAds&>(ads).isRewardedAdReady();
                     })
      .Operation("ShowRewardVideo", &EngineAds::ShowRewardVideo)
      .Operation("ShowNormalAd", &EngineAds::ShowNormalAd);
}

}  // namespace rollway
