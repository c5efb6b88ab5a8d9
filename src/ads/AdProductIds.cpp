#include "ads/AdProductIds.h"

#include "ads/EngineAds.h"
#include "ads/ReklamInterstitial.h"
#include "ads/ReklamScript.h"

// The build passes each as a string literal (a flag as 0 or 1); these defaults hold for builds made
// without the top-level CMake list.
#ifndef ROLLWAY_AD_BANNER_ID
#define ROLLWAY_AD_BANNER_ID ""
#endif
#ifndef ROLLWAY_AD_INTERSTITIAL_ID
#define ROLLWAY_AD_INTERSTITIAL_ID ""
#endif
#ifndef ROLLWAY_AD_REWARDED_ID
#define ROLLWAY_AD_REWARDED_ID ""
#endif
#ifndef ROLLWAY_AD_TEST_DEVICE_ID
#define ROLLWAY_AD_TEST_DEVICE_ID ""
#endif
#ifndef ROLLWAY_AD_ENGINE_ANDROID_ID
#define ROLLWAY_AD_ENGINE_ANDROID_ID ""
#endif
#ifndef ROLLWAY_AD_ENGINE_IOS_ID
#define ROLLWAY_AD_ENGINE_IOS_ID ""
#endif
#ifndef ROLLWAY_AD_ENGINE_TEST_MODE
#define ROLLWAY_AD_ENGINE_TEST_MODE 1
#endif
#ifndef ROLLWAY_AD_EXTRA_ACCOUNT_ID
#define ROLLWAY_AD_EXTRA_ACCOUNT_ID ""
#endif
#ifndef ROLLWAY_AD_EXTRA_APP_ID
#define ROLLWAY_AD_EXTRA_APP_ID ""
#endif
#ifndef ROLLWAY_AD_EXTRA_RETURN_ADS
#define ROLLWAY_AD_EXTRA_RETURN_ADS 0
#endif

namespace rollway {
namespace {

std::string OwnOrTest(const std::string& own, const char* testId) { return own.empty() ? testId : own; }

}  // namespace

void AdProductIds::Configure(ReklamScript& manager) const {
  manager.bannerKimligi = OwnOrTest(bannerId, ReklamScript::kTestBannerId);
  manager.interstitialKimligi = OwnOrTest(interstitialId, ReklamScript::kTestInterstitialId);
  manager.rewardedVideoKimligi = OwnOrTest(rewardedVideoId, ReklamScript::kTestRewardedVideoId);
  manager.testDeviceID = testDeviceId;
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
      ROLLWAY_AD_BANNER_ID,
      ROLLWAY_AD_INTERSTITIAL_ID,
      ROLLWAY_AD_REWARDED_ID,
      ROLLWAY_AD_TEST_DEVICE_ID,
      ROLLWAY_AD_ENGINE_ANDROID_ID,
      ROLLWAY_AD_ENGINE_IOS_ID,
      ROLLWAY_AD_ENGINE_TEST_MODE != 0,
      {ROLLWAY_AD_EXTRA_ACCOUNT_ID, ROLLWAY_AD_EXTRA_APP_ID, ROLLWAY_AD_EXTRA_RETURN_ADS != 0},
  };
  return ids;
}

}  // namespace rollway
