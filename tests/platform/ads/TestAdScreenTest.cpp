#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ads/TestAdScreen.h"
#include "platform/input/Input.h"
#include "platform/ui/Overlay.h"
#include "tests/platform/ads/AdsFixture.h"

namespace platform {
namespace {

class TestAdScreenTest : public AdsFixture {
 protected:
  TestAdScreenTest() {
    engine.CreateObject("Screen").Add<TestAdScreen>();
    Set("interstitial.show=30,rewarded.show=30,latency=0");
  }
  /// What the screen would draw now, label texts only.
  std::vector<std::string> Drawn() {
    Overlay overlay({1280, 720});
    engine.DispatchOverlay(overlay);
    std::vector<std::string> texts;
    for (const Overlay::Command* label : overlay.Labels()) texts.push_back(label->text);
    return texts;
  }
  void Tap(glm::vec2 pixels) {
    input.PushPointerEvent({PointerEvent::Phase::Down, pixels / glm::vec2(1280, 720)});
    Frame();
  }

  Input& input = engine.AddSystem(std::make_unique<Input>());
};

TEST_F(TestAdScreenTest, AnInterstitialIsATestAdPlateThatItsButtonCloses) {
  auto interstitial = network.CreateInterstitial("unit-i");
  interstitial->Load(LoadRequestBuilder().Build());
  Frame();
  Frame();
  EXPECT_THAT(Drawn(), ::testing::IsEmpty());  // nothing on the screen: nothing drawn
  interstitial->Show();
  ASSERT_TRUE(ads.Showing());
  EXPECT_THAT(Drawn(), ::testing::ElementsAre("TEST AD", "Interstitial  ·  unit-i", "Close"));

  Tap({100, 600});  // beside the button: the ad stays
  EXPECT_TRUE(ads.Showing());
  const Rect button = TestAdScreen::ButtonRect({1280, 720});
  Tap(button.Center());
  EXPECT_FALSE(ads.Showing());
  Frame();
  EXPECT_THAT(Events(), ::testing::Contains("interstitial closed"));
}

TEST_F(TestAdScreenTest, ARewardedVideoCountsDownAndItsButtonSkipsIt) {
  auto video = network.SharedRewardedVideo();
  video->Load(LoadRequestBuilder().Build(), "unit-r");
  Frame();
  Frame();
  video->Show();
  ASSERT_TRUE(ads.Showing());
  EXPECT_THAT(Drawn(), ::testing::Contains("Reward in 30 s"));
  Seconds(10);
  EXPECT_THAT(Drawn(), ::testing::Contains("Reward in 20 s"));
  input.PressKey(Key::Escape);
  Frame();
  EXPECT_FALSE(ads.Showing());
  Frame();
  const auto events = Events();
  EXPECT_THAT(events, ::testing::Contains(::testing::HasSubstr("skipped")));
  EXPECT_THAT(events, ::testing::Not(::testing::Contains(::testing::HasSubstr("rewarded coins"))));
}

}  // namespace
}  // namespace platform
