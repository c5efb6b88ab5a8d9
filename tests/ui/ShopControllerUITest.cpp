/*
 * Opens the shop in the loaded Playing scene and buys, picks and steps through balls, checking the
 * stored counts, the signs, the sounds, the carousel's motion and the camera. OpenShop fills in
 * `shop`, which the other helpers use, so it comes first in each test and again after a reload.
 * Sounds hands over the clips started since its last call, so the helpers call it to drop the
 * noise of getting into place and leave a test with its own clips.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ball/BallController.h"
#include "game/GlobalValue.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/BallSkins.h"
#include "ui/BallItemPresent.h"
#include "ui/PlayingUiWorld.h"
#include "ui/ShopControllerUI.h"
#include "world/CameraFollow.h"

namespace rollway {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// The shop opened from the start menu; the carousel's first locked ball is ID 2.
class ShopControllerUITest : public testing::PlayingUiWorld {
 protected:
  void OpenShop() {
    Menu().OpenShop();
    world.Step(2);
    shop = ShopControllerUI::Instance.Get();
    ASSERT_NE(shop, nullptr);
    Sounds();
  }
  // Goes forward only: an ID at or below the current one leaves the carousel where it is. The ID
  // has to be one the carousel holds, since currentID stops at the last ball and the loop would
  // never end.
  void StepTo(int id) {
    while (shop->currentID < id) shop->Next();
    world.Step();
    Sounds();
  }
  /// Buys nothing with one diamond short, for a ball and for each power-up.
  void BuyShort(bool offerExpected) {
    // Time for the simulated ads to load a video, which decides whether one can be offered.
    world.Seconds(1);
    OpenShop();
    StepTo(2);
    GlobalValue::SetStoreDiamond(Ball(2).price - 1);
    shop->Click();
    // One short again: a power-up costs 100.
    GlobalValue::SetStoreDiamond(99);
    for (const PowerUp& row : PowerUps::All()) shop->BuyPowerUp(row.kind);
    world.Step();
    EXPECT_FALSE(GlobalValue::isBallUnlocked(2));
    // Still the count a new store starts with.
    EXPECT_EQ(GlobalValue::StoreMagnet(), 2);
    EXPECT_EQ(GlobalValue::StoreDiamond(), 99);
    const std::vector<std::string> sounds = Sounds();
    // One refusal for the ball and one for each of the three power-ups.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "NoEnoughGem"), 4);
    EXPECT_EQ(Shown("Canvas/AskWatchRewardedVideo"), offerExpected);
  }
  // Indexes the list directly, so the shop must be open and the ID within the list.
  BallItemPresent& Ball(int id) { return *shop->listBall[static_cast<std::size_t>(id)]; }
  ShopControllerUI* shop = nullptr;
};

TEST_F(ShopControllerUITest, TheCarouselHoldsEverySkinSomeFreeFromTheStart) {
  OpenShop();
  ASSERT_GE(shop->listBall.size(), 10u);
  // Balls and materials go by the same index: ball 2 wears Materials()[2].
  EXPECT_EQ(shop->listBall.size(), BallSkins::Materials().size());
  EXPECT_TRUE(Ball(0).isUnlocked);
  EXPECT_TRUE(Ball(1).isUnlocked);
  EXPECT_FALSE(Ball(2).isUnlocked);
  EXPECT_TRUE(Shown("Canvas/ShopUI/PickedSign")) << "ball 0 is the picked one";
  EXPECT_EQ(Text("Canvas/ShopUI/BuyChooseButton/State"), "PICKED");
}

TEST_F(ShopControllerUITest, BuyingWithExactlyThePriceLeavesNothingAndASecondClickPicks) {
  OpenShop();
  StepTo(2);
  EXPECT_TRUE(Shown("Canvas/ShopUI/LockSign"));
  EXPECT_TRUE(Shown("Canvas/ShopUI/BuyChooseButton/Price"));
  EXPECT_FALSE(Shown("Canvas/ShopUI/BuyChooseButton/State"));
  EXPECT_EQ(Text("Canvas/ShopUI/BuyChooseButton/Price"), std::to_string(Ball(2).price));
  GlobalValue::SetStoreDiamond(Ball(2).price);

  // What a click does depends on the centred ball: a locked one is bought, an unlocked one picked,
  // and the picked one left alone. That is why the same call appears three times in this test with
  // three results.
  shop->Click();
  world.Step(2);
  EXPECT_EQ(GlobalValue::StoreDiamond(), 0);
  EXPECT_TRUE(GlobalValue::isBallUnlocked(2));
  EXPECT_EQ(GlobalValue::ballPickedID(), 0) << "buying does not pick";
  EXPECT_THAT(Sounds(), ElementsAre("UnlockBall"));
  EXPECT_FALSE(Shown("Canvas/ShopUI/LockSign"));
  EXPECT_EQ(Text("Canvas/ShopUI/BuyChooseButton/State"), "CHOOSE");

  shop->Click();
  world.Step(2);  // the ball refreshes its picked flag, the shop's signs follow
  EXPECT_EQ(GlobalValue::ballPickedID(), 2);
  EXPECT_THAT(Sounds(), ElementsAre("PickBall"));
  EXPECT_EQ(Text("Canvas/ShopUI/BuyChooseButton/State"), "PICKED");
  EXPECT_EQ(At("Canvas/ShopUI/BuyChooseButton/State").Get<platform::Label>()->color,
            glm::vec4(255, 235, 4, 255) / 255.0f);
  EXPECT_EQ(Game().Ball->Owner().Get<platform::MeshRenderer>()->SharedMaterial(), BallSkins::Materials()[2])
      << "the player ball wears the new skin at once";

  Sounds();
  shop->Click();
  world.Step();
  EXPECT_THAT(Sounds(), IsEmpty()) << "the picked ball again: nothing";
}

class ShopWithoutVideoTest : public ShopControllerUITest {
 protected:
  // Set in the constructor because SetUp applies the ad settings before it loads the scene. The
  // assignment replaces the default string, so the interstitial setting has to be repeated.
  ShopWithoutVideoTest() { adSettings = "interstitial.fill=0,video.fill=0"; }
};

TEST_F(ShopControllerUITest, AShortPurseBuysNothingAndOffersAVideo) { BuyShort(true); }
TEST_F(ShopWithoutVideoTest, AShortPurseBuysNothingAndOffersNoVideoWhenNoneIsReady) { BuyShort(false); }

TEST_F(ShopControllerUITest, EachPowerUpPurchaseAddsExactlyOneWithoutAnUpperBound) {
  OpenShop();
  // Three purchases at 100 each leave 350 - 300 = 50.
  GlobalValue::SetStoreDiamond(350);
  // A count far above normal play, so that a cap would show: it has to become 1001.
  GlobalValue::SetStoreX2(1000);
  for (const PowerUp& row : PowerUps::All()) shop->BuyPowerUp(row.kind);
  world.Step();
  EXPECT_EQ(GlobalValue::StoreDiamond(), 50);
  EXPECT_EQ(GlobalValue::StoreMagnet(), 3);
  EXPECT_EQ(GlobalValue::StoreShield(), 3);
  EXPECT_EQ(GlobalValue::StoreX2(), 1001);
  EXPECT_THAT(Sounds(), ElementsAre("BuyItem", "BuyItem", "BuyItem"));
  EXPECT_EQ(Text("Canvas/ShopUI/X2/Own"), "OWN: 1001");
  EXPECT_EQ(Text("Canvas/ShopUI/Magnet/BuyButton/Label"), "100");
}

TEST_F(ShopControllerUITest, TheCentredBallSwellsInAThirdOfASecondAndTheOneLeavingShrinksBack) {
  OpenShop();
  world.Seconds(1);
  EXPECT_FLOAT_EQ(Ball(0).Scale(), 2);
  EXPECT_FLOAT_EQ(Ball(1).Scale(), 1);
  shop->Next();
  world.Step(10);  // 1/6 s: half way
  // The scale goes from 1 to 2 in 20 frames, 0.05 a frame, so after 10 it is about 1.5. The
  // tolerance of 0.06 leaves room for the one frame by which the ball lags behind the step.
  EXPECT_NEAR(Ball(1).Scale(), 1.5f, 0.06f);
  EXPECT_NEAR(Ball(0).Scale(), 1.5f, 0.06f);
  world.Step(12);  // the ball sees the new centre one frame after the step
  EXPECT_FLOAT_EQ(Ball(1).Scale(), 2);
  EXPECT_FLOAT_EQ(Ball(0).Scale(), 1);
  // The scale the ball reports must also reach its transform, which is what is drawn.
  EXPECT_FLOAT_EQ(Ball(1).GetTransform().LocalScale().x, 2);
}

TEST_F(ShopControllerUITest, TheIdAndTheContainerAreClampedSeparately) {
  OpenShop();
  const float start = shop->ballContainer->GetTransform().Position().x;
  const int last = static_cast<int>(shop->listBall.size()) - 1;
  // Five presses more than there are balls to reach, to push against both limits: the ID's and the
  // container's.
  for (int i = 0; i < last + 5; ++i) shop->Next();
  EXPECT_EQ(shop->currentID, last);
  EXPECT_FLOAT_EQ(shop->TargetX(), start - shop->step * static_cast<float>(last));
  // TargetX changes with the press, but the container takes time to travel there; this is long
  // enough to cross the whole carousel.
  world.Seconds(15);
  EXPECT_NEAR(shop->ballContainer->GetTransform().Position().x, start - shop->step * last, 1e-3f)
      << "the last ball stands centred";
  for (int i = 0; i < last + 5; ++i) shop->Pre();
  EXPECT_EQ(shop->currentID, 0);
  EXPECT_FLOAT_EQ(shop->TargetX(), start);

  // With more steps than balls the container may run past the last ball.
  GlobalValue::restartAndStartGameImmediately = false;
  Load();
  // `balls` limits the container's steps, while the length of the list limits the ID. With 10
  // balls, last is 9 and the loop below presses 14 times: the ID stops at 9 and the container at
  // 12 steps. Set after the load, which brings in a new shop.
  Find<ShopControllerUI>().balls = last + 3;
  OpenShop();
  for (int i = 0; i < last + 5; ++i) shop->Next();
  EXPECT_EQ(shop->currentID, last);
  EXPECT_FLOAT_EQ(shop->TargetX(), start - shop->step * static_cast<float>(last + 3));
}

TEST_F(ShopControllerUITest, TheArrowsTakePressesOnlyWhileThereIsABallThatWay) {
  OpenShop();
  const int last = static_cast<int>(shop->listBall.size()) - 1;
  // In rising order of ID, because the loop below only steps forward.
  const struct {
    int id;
    bool pre;
    bool next;
  } cases[] = {{0, false, true}, {1, true, true}, {last, true, false}};
  for (const auto& c : cases) {
    while (shop->currentID < c.id) shop->Next();
    world.Step();
    SCOPED_TRACE(c.id);
    EXPECT_EQ(Interactable("Canvas/ShopUI/PreButton"), c.pre);
    EXPECT_EQ(Interactable("Canvas/ShopUI/NextButton"), c.next);
  }
  Sounds();
  // Clicks the button itself, since calling Next on the shop would go round the check that the
  // arrow is open.
  At("Canvas/ShopUI/NextButton").Get<platform::Button>()->Click();
  EXPECT_EQ(shop->currentID, last);
  EXPECT_THAT(Sounds(), IsEmpty()) << "a press on a shut arrow does nothing, not even a click";
}

TEST_F(ShopControllerUITest, TheCameraGlidesToTheShopViewAndBack) {
  // Held still on the menu: its slow swing round the ball would carry it on from where it came back.
  Find<CameraFollow>().menuSwayDegrees = 0;
  platform::Transform& camera = Find<CameraFollow>().GetTransform();
  // Taken before the shop opens, as the place the camera has to come back to.
  const glm::vec3 before = camera.Position();
  OpenShop();
  world.Seconds(0.5);
  EXPECT_NEAR(glm::distance(camera.Position(), shop->shopTargetPos), 0, 1e-3f);
  EXPECT_TRUE(Shown("ShopBalls/Container"));
  // No wider than a 16:9 screen's view, so the balls at the sides of an ultra-wide one are round.
  const platform::Camera& view = *camera.Owner().Get<platform::Camera>();
  EXPECT_EQ(view.holdWidth, 1);
  Menu().CloseShop();
  world.Seconds(0.5);
  EXPECT_NEAR(glm::distance(camera.Position(), before), 0, 1e-3f);
  EXPECT_EQ(view.holdWidth, 0) << "the run's view widens with the screen again";
  EXPECT_FALSE(Shown("ShopBalls"));

  // Reopened, it keeps its place in the carousel.
  Menu().OpenShop();
  world.Step();
  shop->Next();
  // Closed and reopened with no frame between, and the ID must still be 1.
  Menu().CloseShop();
  Menu().OpenShop();
  world.Step();
  EXPECT_EQ(shop->currentID, 1);
}

}  // namespace
}  // namespace rollway
