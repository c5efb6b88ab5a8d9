#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameHost.h"
#include "ball/Autopilot.h"
#include "ball/BallController.h"
#include "game/GameManager.h"
#include "game/GlobalValue.h"
#include "game/SceneNames.h"
#include "hazards/DepartBoxTrap.h"
#include "platform/ads/SimulatedAds.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Panel.h"
#include "platform/ui/UiSystem.h"
#include "scenes/PathPieces.h"
#include "support/TestWorld.h"
#include "ui/ActionButton.h"
#include "ui/GameUiBuilder.h"
#include "ui/MenuManager.h"
#include "world/HandleSpawnAndSpeed.h"

namespace rollway {
namespace {

/// One straight floor 6 wide under the spawner, the ball on it at x = 0, and what a case puts ahead.
class AutopilotTest : public ::testing::Test {
 protected:
  AutopilotTest() {
    platform::Engine& engine = world.Engine();
    platform::GameObject& ballObject = engine.CreateObject("Ball");
    ballObject.SetTag("Player");
    ballObject.GetTransform().SetPosition({0, 0.5f, 0});
    ballObject.Add<platform::RigidBody>().SetKinematic(true);
    ballObject.Add<platform::SphereCollider>();
    ball = &ballObject.Add<BallController>();
    engine.CreateObject("GameManager").Add<GameManager>().Ball = *ball;
    platform::GameObject& spawner = engine.CreateObject("Spawner");
    spawner.Add<HandleSpawnAndSpeed>();
    piece = &engine.CreateObject("Piece", &spawner.GetTransform());
    platform::GameObject& floor = Child("Floor", {0, -0.25f, 20}, {6, 0.5f, 40});
    floor.SetTag("Path");
    floor.Add<platform::BoxCollider>();
    world.Step();
    GameManager::Instance->state = GameManager::State::Playing;
  }
  platform::GameObject& Child(const char* name, const glm::vec3& at, const glm::vec3& scale,
                              platform::GameObject* parent = nullptr) {
    platform::GameObject& child =
        world.Engine().CreateObject(name, &(parent != nullptr ? *parent : *piece).GetTransform());
    child.GetTransform().SetLocalPosition(at);
    child.GetTransform().SetLocalScale(scale);
    return child;
  }
  platform::GameObject& Block(float x, float z, float width) {
    platform::GameObject& block = Child("Block", {x, 0.6f, z}, {width, 1.2f, 1});
    block.SetTag("Finish");
    return block;
  }
  /// Two boxes at the floor's sides, 7 ahead, that slide in to meet in the middle as the ball comes.
  void ClosingGate(float moveSpeed) {
    platform::GameObject& frame = Child("Closing", {0, 0, 7}, {1, 1, 1});
    platform::GameObject& left = Child("Left", {-2.5f, 0.6f, 0}, {1, 1, 1}, &frame);
    platform::GameObject& right = Child("Right", {2.5f, 0.6f, 0}, {1, 1, 1}, &frame);
    for (platform::GameObject* box : {&left, &right})
      Child("Box", {0, 0, 0}, {1, 1.2f, 1}, box).SetTag("Finish");
    auto& trap = frame.Add<DepartBoxTrap>();
    trap.boxLeft = left;
    trap.boxRight = right;
    trap.localLeftPos = {-0.55f, 0.6f, 0};
    trap.localRightPos = {0.55f, 0.6f, 0};
    trap.moveSpeed = moveSpeed;
  }
  /// The tilt after a few looks, as the pilot settles on a lane.
  float Tilt() {
    float tilt = 0;
    for (int i = 0; i < 5; ++i) tilt = pilot.Poll(1.0f / 60).value_or(glm::vec3(0)).x;
    return tilt;
  }

  testing::TestWorld world;
  Autopilot pilot;
  BallController* ball = nullptr;
  platform::GameObject* piece = nullptr;
};

TEST_F(AutopilotTest, ItSteersRoundABlockToTheNearerSide) {
  for (const float x : {-0.3f, 0.3f}) {
    SCOPED_TRACE(x);
    platform::GameObject& block = Block(x, 6, 2);
    pilot = Autopilot();  // a fresh look: the piece's contents are read when it first comes into view
    const float tilt = Tilt();
    EXPECT_GT(std::abs(tilt), 0.3f);
    EXPECT_EQ(tilt > 0, x < 0);
    world.Engine().Destroy(block);
    world.Step();
  }
}

TEST_F(AutopilotTest, ItGoesForADiamondOrABox) {
  for (const auto& [tag, x] : {std::pair{"Dinamond", 2.0f}, std::pair{"ItemBox", -2.0f}}) {
    SCOPED_TRACE(tag);
    platform::GameObject& pickup = Child("Pickup", {x, 0.8f, 5}, {1, 1, 1});
    pickup.SetTag(tag);
    pilot = Autopilot();  // a fresh look: the piece's contents are read when it first comes into view
    const float tilt = Tilt();
    EXPECT_GT(std::abs(tilt), 0.3f);
    EXPECT_EQ(tilt > 0, x > 0);
    world.Engine().Destroy(pickup);
    world.Step();
  }
}

// Where a closing gate's boxes are when the ball gets there depends on how fast they slide in from
// the sides: quickly, and the middle is shut (the sides clear again); slowly, and the middle is still
// open while the boxes stand in the side lanes.
TEST_F(AutopilotTest, ItMeetsAClosingGateWhereItsBoxesWillBe) {
  for (const auto& [moveSpeed, middleShut] : {std::pair{2.2f, true}, std::pair{0.5f, false}}) {
    SCOPED_TRACE(moveSpeed);
    ClosingGate(moveSpeed);
    pilot = Autopilot();
    EXPECT_EQ(std::abs(Tilt()) > 0.8f, middleShut) << "at full tilt, for a side lane";
    world.Engine().Destroy(piece->GetTransform().FindChild("Closing")->Owner());
    world.Step();
  }
}

// A continue puts the ball back at a standstill, sometimes close before a block that covers its
// lane: standing, it has the time to steer round, which rolling at speed it would not.
TEST_F(AutopilotTest, PutBackBeforeABlockItSteersRoundFromAStandstill) {
  for (const float x : {-1.0f, 1.0f}) {
    SCOPED_TRACE(x);
    platform::GameObject& block = Block(x, 3.5f, 1.8f);
    pilot = Autopilot();
    ball->GetTransform().SetPosition({0, 0.5f, 30});
    pilot.Poll(1.0f / 60);  // rolling further on, before it was put back
    ball->GetTransform().SetPosition({0, 0.5f, 0});
    const float tilt = Tilt();
    EXPECT_GT(std::abs(tilt), 0.3f);
    EXPECT_EQ(tilt > 0, x < 0);
    world.Engine().Destroy(block);
    world.Step();
  }
}

/// The same floor with the HUD's power-up buttons over it, the ball rolling.
class AutopilotWithButtonsTest : public AutopilotTest {
 protected:
  AutopilotWithButtonsTest() {
    platform::Engine& engine = world.Engine();
    platform::GameObject& canvas = engine.CreateObject("Canvas");
    canvas.Add<platform::Canvas>();
    GameUiBuilder ui(engine);
    buttons = &ActionButton::Build(ui, ui.Screen(canvas, "HUD", Palette::kClear).Owner());
    ball->IPlay();
    world.Step();
  }
  /// A few looks, one a frame, as the pilot steers in a run; the pointer events the frames got.
  std::vector<platform::PointerEvent> Looks(int frames = 6) {
    std::vector<platform::PointerEvent> events;
    for (int i = 0; i < frames; ++i) {
      pilot.Poll(1.0f / 60);
      world.Step();
      const auto& frame = world.Engine().GetSystem<platform::Input>()->PointerEvents();
      events.insert(events.end(), frame.begin(), frame.end());
    }
    return events;
  }
  ActionButton* buttons = nullptr;
};

TEST_F(AutopilotWithButtonsTest, ItTapsTheShieldButtonWhenNothingElseWillDo) {
  Block(0, 2, 8);  // wall to wall, just ahead
  for (const int owned : {0, 2}) {
    SCOPED_TRACE(owned);
    GlobalValue::SetStoreShield(owned);
    pilot = Autopilot();
    const std::vector<platform::PointerEvent> events = Looks();
    EXPECT_EQ(ball->IsUsing(PowerUpKind::Shield), owned > 0);
    EXPECT_EQ(GlobalValue::StoreShield(), owned > 0 ? owned - 1 : 0) << "spent by the button, once";
    // Through the input a recording keeps: its press and release on the button, and nothing else.
    ASSERT_EQ(events.size(), owned > 0 ? 2u : 0u);
    if (owned == 0) continue;
    const platform::Button& button = *buttons->controls[PowerUpKind::Shield].button;
    const glm::vec2 screen(world.Engine().GetSystem<platform::UiSystem>()->ScreenSize());
    for (const platform::PointerEvent& event : events) {
      EXPECT_EQ(event.pointerId, Autopilot::kPointer);
      EXPECT_TRUE(button.ScreenRect().Contains(event.position * screen));
    }
  }
}

TEST_F(AutopilotWithButtonsTest, ItLeavesACoolingButtonAloneAsAPlayerMust) {
  Block(0, 2, 8);
  GlobalValue::SetStoreShield(3);
  Looks();
  ASSERT_EQ(GlobalValue::StoreShield(), 2);
  ball->powerUps[PowerUpKind::Shield].isUsing = false;  // the shield is over; its button cools down
  EXPECT_TRUE(Looks().empty());
  EXPECT_FALSE(ball->IsUsing(PowerUpKind::Shield));
  EXPECT_EQ(GlobalValue::StoreShield(), 2);
}

/// The playing scene on a path of spinning bars alone, steered by the autopilot through the input.
class AutopilotOnSpinBarsTest : public ::testing::Test {
 protected:
  AutopilotOnSpinBarsTest() {
    platform::Engine& engine = world.Engine();
    std::string refused;
    EXPECT_TRUE(world.GetSession().Host().GetAds().Settings().Apply("fill=0", refused)) << refused;
    engine.LoadScene(kPlayingScene);
    world.Step();
    HandleSpawnAndSpeed& spawner = *HandleSpawnAndSpeed::Instance;
    for (const WeightedObject& entry : PathPieces::Group(3)) {
      if (entry.pieceTemplate->Name() == "SpinBar") spawner.testPath.push_back(entry.pieceTemplate);
    }
    EXPECT_EQ(spawner.testPath.size(), 1u);
    spawner.useTestPath = true;
    GlobalValue::SetStoreShield(0);  // it has to steer through
    world.GetSession().Host().GetAutopilot().enabled = true;
    MenuManager::Instance->Play();
  }
  BallController& Ball() { return *GameManager::Instance->Ball; }
  /// The floor of the spinning bar piece the ball rolls on, when it rolls on one.
  const platform::GameObject* SpinBarFloor() {
    const platform::GameObject* floor = Ball().blockPath.Get();
    const platform::Transform* piece = floor != nullptr ? floor->GetTransform().Parent() : nullptr;
    return piece != nullptr && piece->Owner().Name() == "SpinBar" ? floor : nullptr;
  }

  testing::TestWorld world{1};
};

// After a continue the ball is put back on the floor it last rolled on, at a standstill, before the
// bar that may have ended the run: it has to get past the bar from there.
TEST_F(AutopilotOnSpinBarsTest, FromAStandstillBeforeTheBarItGetsPast) {
  for (int start = 0; start < 6; ++start) {
    SCOPED_TRACE(start);
    // Rolling onto the next spinning bar's floor, well before the bar (the floor's middle).
    float bar = 0;
    for (int frame = 0;; ++frame) {
      ASSERT_LT(frame, 60 * 60) << "never rolled onto a spinning bar's floor";
      ASSERT_EQ(GameManager::Instance->state, GameManager::State::Playing);
      world.Step();
      if (const platform::GameObject* floor = SpinBarFloor()) {
        bar = floor->GetTransform().Position().z;
        if (Ball().GetTransform().Position().z < bar - 8) break;
      }
    }
    GameManager::Instance->GameOver();
    GameManager::Instance->Continue();
    world.Seconds(3.2);  // the countdown, then off from a standstill
    ASSERT_LT(Ball().GetTransform().Position().z, bar - 8);
    for (int frame = 0; Ball().GetTransform().Position().z < bar + 4; ++frame) {
      ASSERT_LT(frame, 60 * 15) << "stuck before the bar";
      ASSERT_EQ(GameManager::Instance->state, GameManager::State::Playing) << "the bar ended the run";
      ASSERT_TRUE(Ball().Owner().ActiveSelf()) << "the bar hit the ball";
      world.Step();
    }
  }
}

}  // namespace
}  // namespace rollway
