/*
 * Checks what simulated ads put on the screen and how player input ends them. A test gets an ad
 * ready through the fixture's network or video service, shows it, then collects the labels the
 * engine draws into an overlay. Input travels the other way: a tap or key press is queued, and the
 * next frame carries it to the ad on show. The order matters throughout, since an ad must be
 * requested and given its frames before it can be shown, and events are read a frame after
 * closing.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ads/SimulatedVideoAdService.h"
#include "platform/ads/TestAdScreen.h"
#include "platform/input/Input.h"
#include "platform/ui/Font.h"
#include "platform/ui/Overlay.h"
#include "tests/platform/ads/AdsFixture.h"

namespace platform {
namespace {

class TestAdScreenTest : public AdsFixture {
 protected:
  TestAdScreenTest() {
    engine.CreateObject("Screen").Add<TestAdScreen>();
    // Shows last 30 s, so the countdown texts start from a known number, and zero latency lets an
    // ad be ready after a frame or two.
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
    // Pointer positions are fractions of the screen, so pixels are divided by the same 1280x720
    // that Drawn() uses: {100, 600} becomes about (0.08, 0.83).
    input.PushPointerEvent({PointerEvent::Phase::Down, pixels / glm::vec2(1280, 720)});
    Frame();
  }

  // Initialised before the constructor body runs, so the input system is already in the engine
  // when the screen object is created.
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
  // Asking the screen for its button keeps the tap on target if the layout changes.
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
  // 30 s less the 10 s played leaves the 20 s expected below.
  Seconds(10);
  EXPECT_THAT(Drawn(), ::testing::Contains("Reward in 20 s"));
  // Escape does the same as a tap on the button, and leaving with 20 s to go must count as a skip
  // that pays nothing.
  input.PressKey(Key::Escape);
  Frame();
  EXPECT_FALSE(ads.Showing());
  Frame();
  const auto events = Events();
  EXPECT_THAT(events, ::testing::Contains(::testing::HasSubstr("skipped")));
  EXPECT_THAT(events, ::testing::Not(::testing::Contains(::testing::HasSubstr("rewarded coins"))));
}

TEST_F(TestAdScreenTest, OnlyAVideoThatPaysIsCalledARewardedVideo) {
  Set("video.show=30,latency=0");
  SimulatedVideoAdService& video = ads.VideoSimulation();
  video.AddPlacement("rewardedVideo");
  video.Initialise("game-1", true);
  Frame();
  Frame();
  ASSERT_TRUE(video.PlacementReady() && video.PlacementReady("rewardedVideo"));
  video.ShowDefaultPlacement();  // the plain video between two runs
  ASSERT_TRUE(ads.Showing());
  EXPECT_THAT(Drawn(), ::testing::ElementsAre("TEST AD", "Video", "Ends in 30 s", "Skip"));
  // Ends the first video directly instead of playing out its 30 s, which frees the screen for the
  // second.
  ASSERT_EQ(ads.EndShowing(AdOutcome::Finished), SimulatedAds::EndAnswer::Ended);
  Frame();
  video.ShowPlacement("rewardedVideo", nullptr);
  ASSERT_TRUE(ads.Showing());
  EXPECT_THAT(Drawn(), ::testing::ElementsAre("TEST AD", "Rewarded video  ·  rewardedVideo", "Reward in 30 s",
                                              "Skip"));
}

TEST_F(TestAdScreenTest, ABannerIsDrawnWhereItIsPlacedAndItsStripIsTheScreensInset) {
  auto top = network.CreateBanner("unit-top", BannerSize::FullWidth, BannerPosition::Top);
  top->Load(LoadRequestBuilder().Build());
  top->Show();
  EXPECT_THAT(Drawn(), ::testing::IsEmpty()) << "not loaded yet: nothing on the screen";
  EXPECT_EQ(TestAdScreen::BannerInsets(ads, {1280, 720}), ScreenInsets{});
  Frame();
  Overlay overlay({1280, 720});
  engine.DispatchOverlay(overlay);
  ASSERT_EQ(overlay.Labels().size(), 1u);
  EXPECT_EQ(overlay.Labels()[0]->text, "TEST AD  ·  banner  ·  unit-top");
  EXPECT_EQ(overlay.Labels()[0]->rect, (Rect{0, 0, 1280, 72})) << "across the top, a tenth of 720 tall";
  EXPECT_EQ(TestAdScreen::BannerInsets(ads, {1280, 720}), (ScreenInsets{72, 0, 0, 0}));
  // The strip is a tenth of the shorter side, so a portrait screen gives 1080 / 10 = 108, not 234;
  // at 320x480 a tenth would be 32, which the minimum raises to 50.
  EXPECT_EQ(TestAdScreen::BannerInsets(ads, {1080, 2340}), (ScreenInsets{108, 0, 0, 0}));
  EXPECT_EQ(TestAdScreen::BannerInsets(ads, {320, 480}), (ScreenInsets{50, 0, 0, 0})) << "50 at the least";

  auto bottom = network.CreateBanner("unit-bottom", BannerSize::FullWidth, BannerPosition::BottomLeft);
  bottom->Load(LoadRequestBuilder().Build());
  bottom->Show();
  Frame();
  // The first two insets are top and bottom, and banners at both edges count together.
  EXPECT_EQ(TestAdScreen::BannerInsets(ads, {1280, 720}), (ScreenInsets{72, 72, 0, 0}));
  top->Hide();
  bottom->Destroy();
  // Hiding and destroying each give the strip back at once, with no frame in between.
  EXPECT_EQ(TestAdScreen::BannerInsets(ads, {1280, 720}), ScreenInsets{});
  EXPECT_THAT(Drawn(), ::testing::IsEmpty());
}

TEST_F(TestAdScreenTest, ThePlateFitsOnLandscapeAndPortraitScreens) {
  // A long unit id makes for a wide label, which is hardest to fit on the 720 pixel wide portrait
  // screen.
  auto interstitial = network.CreateInterstitial("ca-app-pub-3940256099942544/1033173712");
  interstitial->Load(LoadRequestBuilder().Build());
  Frame();
  Frame();
  interstitial->Show();
  ASSERT_TRUE(ads.Showing());
  const std::shared_ptr<Font> font = Font::Default();
  ASSERT_TRUE(font);
  // One showing is drawn at every size, as only the overlay's dimensions change between rounds.
  for (const glm::ivec2 screen : {glm::ivec2(1280, 720), glm::ivec2(1080, 2340), glm::ivec2(720, 1600)}) {
    SCOPED_TRACE(::testing::Message() << screen.x << "x" << screen.y);
    Overlay overlay(screen);
    engine.DispatchOverlay(overlay);
    ASSERT_EQ(overlay.Labels().size(), 3u);
    for (const Overlay::Command* label : overlay.Labels()) {
      // Measures the text as laid out rather than the label's rectangle, because glyphs could run
      // past a rectangle that itself fits.
      const Font::Layout layout =
          font->LayOut(label->text, label->style.ResolvedFontSize(), label->rect, label->style.alignment);
      EXPECT_GE(layout.bounds.x, 0) << label->text;
      EXPECT_LE(layout.bounds.x + layout.bounds.width, static_cast<float>(screen.x)) << label->text;
    }
  }
}

}  // namespace
}  // namespace platform
