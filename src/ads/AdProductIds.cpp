#include "ads/AdProductIds.h"

#include "ads/AdProductIdValues.h"  // generated from the build's ROLLWAY_AD_* settings

namespace rollway {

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
