/*
 * Checks which ad unit ids get requested when a build has ids of its own for all, some or none of
 * the ad formats. Each case places the network manager and the stand-alone interstitial, has
 * Configure() write the ids into both, runs one frame and compares the recorded requests.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdProductIds.h"
#include "ads/ReklamInterstitial.h"
#include "ads/ReklamScript.h"
#include "tests/ads/AdsWorld.h"

namespace rollway {
namespace {

using ::testing::ElementsAreArray;

const std::string kTestBanner = ReklamScript::kTestBannerId;
const std::string kTestInterstitial = ReklamScript::kTestInterstitialId;
const std::string kTestRewarded = ReklamScript::kTestRewardedVideoId;

// The requests have to match in number and order as well as in text, in the line format of
// AdsWorld::Requests().
struct BuildCase {
  const char* name;
  AdProductIds ids;
  std::vector<std::string> requests;  // the network manager's, then the stand-alone interstitial's
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failure messages
// instead of the raw bytes.
void PrintTo(const BuildCase& c, std::ostream* out) { *out << c.name; }

AdProductIds Ids(std::string banner, std::string interstitial, std::string rewarded,
                 std::string device = "") {
  AdProductIds ids;
  ids.bannerId = std::move(banner);
  ids.interstitialId = std::move(interstitial);
  ids.rewardedVideoId = std::move(rewarded);
  ids.testDeviceId = std::move(device);
  return ids;
}

class AdProductIdsTest : public testing::AdsWorld, public ::testing::WithParamInterface<BuildCase> {};

// Test mode is decided per format: a build with some ids of its own keeps test ads for the others,
// and the stand-alone interstitial takes the test id only while its format is in test mode.
TEST_P(AdProductIdsTest, EachFormatWithoutAnIdOfItsOwnShowsTestAds) {
  const AdProductIds& ids = GetParam().ids;
  // Place() runs the lambda while the object is still inactive, so the ids are set before the
  // component's hooks run.
  Place<ReklamScript>("ReklamScript", [&](ReklamScript& manager) { ids.Configure(manager); });
  Place<ReklamInterstitial>("Standalone", [&](ReklamInterstitial& standalone) { ids.Configure(standalone); });
  Step();
  EXPECT_THAT(Requests(), ElementsAreArray(GetParam().requests));
}

// In OnlyABanner the stand-alone interstitial asks for the test id, because having a banner id
// does not take the interstitial format out of test mode. The device id shows up only in NoIds,
// and there only on the manager's three lines; with all ids its own, the same device id leaves no
// trace. GoogleTest needs the generated names to be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Builds, AdProductIdsTest,
    ::testing::Values(
        BuildCase{"NoIds",
                  Ids("", "", "", "DEV"),
                  {"banner " + kTestBanner + " test-device=DEV",
                   "interstitial " + kTestInterstitial + " test-device=DEV",
                   "rewarded " + kTestRewarded + " test-device=DEV", "interstitial " + kTestInterstitial}},
        BuildCase{"OnlyABanner",
                  Ids("own-b", "", ""),
                  {"banner own-b", "interstitial " + kTestInterstitial, "rewarded " + kTestRewarded,
                   "interstitial " + kTestInterstitial}},
        BuildCase{"OnlyAnInterstitial",
                  Ids("", "own-i", ""),
                  {"banner " + kTestBanner, "interstitial own-i", "rewarded " + kTestRewarded,
                   "interstitial own-i"}},
        BuildCase{"AllOwnWithATestDevice",
                  Ids("own-b", "own-i", "own-r", "DEV"),
                  {"banner own-b", "interstitial own-i", "rewarded own-r", "interstitial own-i"}}),
    [](const ::testing::TestParamInfo<BuildCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace rollway
