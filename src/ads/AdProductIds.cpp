/*
 * Hands the ad settings fixed at build time to the components that use them. Build makes one set
 * from the generated constants, and each Configure overload writes the part its component needs.
 * For the ad network an empty id is replaced by a test id, while the video-ad ids are passed on as
 * they are, even when empty.
 */
#include "ads/AdProductIds.h"

#include "ads/AdProductIdValues.h"  // generated from the build's ROLLWAY_AD_* settings
#include "ads/EngineAds.h"
#include "ads/ReklamInterstitial.h"
#include "ads/ReklamScript.h"

namespace rollway {
namespace {

std::string OwnOrTest(const std::string& own, const char* testId) { return own.empty() ? testId : own; }

}  // namespace

void AdProductIds::Configure(ReklamScript& manager) const {
  manager.bannerKimligi = OwnOrTest(bannerId, ReklamScript::kTestBannerId);
  manager.interstitialKimligi = OwnOrTest(interstitialId, ReklamScript::kTestInterstitialId);
  manager.rewardedVideoKimligi = OwnOrTest(rewardedVideoId, ReklamScript::kTestRewardedVideoId);
  manager.testDeviceID = testDeviceId;
  // One own id turns this off. With only bannerId set, the other two formats hold test ids as if
  // they were their own, and IdFor returns them unchanged.
  manager.testModu = bannerId.empty() && interstitialId.empty() && rewardedVideoId.empty();
}

void AdProductIds::Configure(ReklamInterstitial& interstitial) const {
  interstitial.reklamKimligi = OwnOrTest(interstitialId, ReklamScript::kTestInterstitialId);
}

void AdProductIds::Configure(EngineAds& videoAds) const {
  videoAds.ENGINE_ANDROID_ID = engineAndroidId;
  videoAds.ENGINE_IOS_ID = engineIosId;
  videoAds.isTestMode = engineTestMode;
}

const AdProductIds& AdProductIds::Build() {
  static const AdProductIds ids{
      .bannerId = ad_build::kBannerId,
      .interstitialId = ad_build::kInterstitialId,
      .rewardedVideoId = ad_build::kRewardedId,
      .testDeviceId = ad_build::kTestDeviceId,
      .engineAndroidId = ad_build::kEngineAndroidId,
      .engineIosId = ad_build::kEngineIosId,
      .engineTestMode = ad_build::kEngineTestMode,
      .secondNetwork = {ad_build::kExtraAccountId, ad_build::kExtraAppId, ad_build::kExtraReturnAds},
  };
  return ids;
}

}  // namespace rollway
