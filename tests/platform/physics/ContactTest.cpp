#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/platform/physics/PhysicsFixture.h"

namespace platform {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::PhysicsTest;
using ::testing::UnorderedElementsAre;

// Angular velocity of a ball rolling on level ground without slipping, where the lowest point
// stands still. Moving at 8 along z with radius 0.5 gives 16 about x. The radius must not be zero.
glm::vec3 RollingSpin(const glm::vec3& velocity, float radius) {
  return {velocity.z / radius, 0, -velocity.x / radius};
}

TEST_F(PhysicsTest, ATriggerReportsStaticAndMovingCollidersOnceEach) {
  GameObject& floor = CreateFloor("floor", {0, -0.5f, 0}, {10, 1, 10});
  GameObject& zone = engine.CreateObject("zone");
  zone.GetTransform().SetPosition({0, 0.5f, 0});
  Carry(zone);  // to meet the static floor
  // The box spans y from -0.5 to 1.5, so it overlaps the floor's top at 0 from the start, and the
  // ball comes to rest inside it. Both contacts last many steps and still count once.
  auto& box = zone.Add<BoxCollider>();
  box.size = {2, 2, 2};
  box.isTrigger = true;
  GameObject& ball = CreateBall("ball", {0, 4, 0});
  Record(floor, "floor");
  Record(zone, "zone");
  Record(ball, "ball");

  Steps(100);

  EXPECT_THAT(journal,
              UnorderedElementsAre("zone:Trigger:floor", "floor:Trigger:zone", "zone:Trigger:ball",
                                   "ball:Trigger:zone", "ball:Collision:floor", "floor:Collision:ball"));
}

// Every pair has a body on one side: things without one never meet, standing or moved by game code.
TEST_F(PhysicsTest, OnlyPairsWithABodyMeet) {
  Record(CreateFloor("block", {0, 0, 0}, {2, 2, 2}), "block");
  GameObject& still = CreateTrigger("still", {0.8f, 0, 0}, 0.5f);
  Record(still, "still");
  GameObject& moved = CreateTrigger("moved", {-3, 0, 0}, 0.5f);
  Record(moved, "moved");
  // Overlaps the block but stays more than 1, the sum of two radii, from both places where the
  // other triggers will stand: about 1.35 from `still` and 1.19 from where `moved` goes.
  GameObject& carried = CreateTrigger("carried", {0, 0.9f, 0.6f}, 0.5f);
  Carry(carried);
  Record(carried, "carried");
  Steps(2);
  moved.GetTransform().SetPosition({0.5f, 0, 0});  // into the block and the still trigger
  Steps(2);
  EXPECT_THAT(journal, UnorderedElementsAre("carried:Trigger:block", "block:Trigger:carried"));

  journal.clear();
  // No new entry for the block: that contact never ended.
  carried.GetTransform().SetPosition({0.6f, 0.2f, 0});  // onto both triggers, still in the block
  Steps(2);
  EXPECT_THAT(journal, UnorderedElementsAre("carried:Trigger:still", "still:Trigger:carried",
                                            "carried:Trigger:moved", "moved:Trigger:carried"));

  journal.clear();
  carried.Get<RigidBody>()->SetEnabled(false);  // a trigger that loses its body stops meeting them
  carried.GetTransform().SetPosition({0, 0.9f, 0.6f});
  Steps(2);
  // The same move that began two contacts a moment ago, now without an enabled body.
  carried.GetTransform().SetPosition({0.6f, 0.2f, 0});
  Steps(2);
  EXPECT_TRUE(journal.empty());
}

TEST_F(PhysicsTest, TriggersMeetStaticBoxesAsVolumes) {
  Record(CreateFloor("block", {0, 0, 0}, {2, 2, 2}), "block");
  // The sphere is 0.7 short of the nearest face, so it is found only if the block counts as solid.
  Record(Carry(CreateTrigger("buried", {0, 0, 0}, 0.3f)), "buried");
  // The block's corner is at (1, 1, 1), sqrt(3 * 0.3²) = 0.52 from the centre and just beyond the
  // radius of 0.5.
  Record(Carry(CreateTrigger("offCorner", {1.3f, 1.3f, 1.3f}, 0.5f)),
         "offCorner");  // its bounds overlap, it does not
  // Turned by 45 degrees, a unit box has a flat side facing the block's edge, 0.5 from its own
  // centre. That edge is 0.3 * sqrt(2) = 0.42 away for tiltedIn, which overlaps, and 0.5 * sqrt(2)
  // = 0.71 for tiltedOut, which does not, though their bounds do.
  for (const auto& [name, position] :
       {std::pair{"tiltedIn", glm::vec3(1.3f, 1.3f, 0)}, std::pair{"tiltedOut", glm::vec3(-1.5f, 1.5f, 0)}}) {
    GameObject& tilted = CreateFloor(name, position, {1, 1, 1});
    tilted.GetTransform().SetEulerAngles({0, 0, 45});
    tilted.Get<BoxCollider>()->isTrigger = true;
    Record(Carry(tilted), name);
  }

  Steps(2);

  EXPECT_THAT(journal, UnorderedElementsAre("buried:Trigger:block", "block:Trigger:buried",
                                            "tiltedIn:Trigger:block", "block:Trigger:tiltedIn"));
}

// A trigger and a surface that stand still are not tested again each step; whatever changes on either
// side must still count: the trigger growing where it stands, a box of the surface moved into it, the
// surface's parent moved onto it. Each starts just off the trigger, within its bounds.
TEST_F(PhysicsTest, AStillTriggerSeesEveryChangeThatBringsABoxToIt) {
  GameObject& ground = engine.CreateObject("ground");
  CreateFloor("block", {0, 0, 0}, {2, 2, 2}, &ground);
  GameObject& mover = CreateFloor("mover", {1.3f, 1.3f, 3.5f}, {2, 2, 2}, &ground);
  GameObject& elsewhere = engine.CreateObject("elsewhere");
  elsewhere.GetTransform().SetPosition({3, 3, 1.3f});  // its corner 1 from the centre
  CreateFloor("far", {0, 0, 0}, {2, 2, 2}, &elsewhere);
  GameObject& trigger = Carry(CreateTrigger("trigger", {1.3f, 1.3f, 1.3f}, 0.5f));  // off the block's corner
  Record(trigger, "trigger");
  Steps(3);
  EXPECT_TRUE(journal.empty());

  // The corner is 0.52 away, so 0.8 takes it in, while "mover" at 1.2 and "far" at 0.99 stay out
  // of reach.
  trigger.Get<SphereCollider>()->radius = 0.8f;  // reaches the corner
  Steps(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"trigger:Trigger:block"}));

  // Its near face comes to z = 1.5, 0.2 from the trigger's centre.
  mover.GetTransform().SetLocalPosition({1.3f, 1.3f, 2.5f});
  Steps(2);
  EXPECT_EQ(journal.back(), "trigger:Trigger:mover");

  // Only the parent moves; the box's own local position is unchanged. Its nearest edge is now 0.4
  // * sqrt(2) = 0.57 from the centre.
  elsewhere.GetTransform().SetPosition({2.7f, 2.7f, 1.3f});
  Steps(2);
  EXPECT_EQ(journal.back(), "trigger:Trigger:far");
  EXPECT_EQ(journal.size(), 3u);
}

TEST_F(PhysicsTest, ACollisionBeginsOncePerTouchAndDescribesTheOtherSide) {
  GameObject& floor = CreateFloor("floor", {0, -0.5f, 0}, {10, 1, 10});
  GameObject& ball = CreateBall("ball", {0, 2.5f, 0});
  auto& floorLog = Record(floor, "floor");
  auto& ballLog = Record(ball, "ball");

  Steps(100);  // falls 2 m, then rests for over a second

  ASSERT_EQ(ballLog.collisions.size(), 1u);
  ASSERT_EQ(floorLog.collisions.size(), 1u);
  const Collision& onBall = ballLog.collisions[0];
  EXPECT_EQ(onBall.collider, floor.Get<BoxCollider>());
  EXPECT_EQ(onBall.gameObject, &floor);
  // The floor is static, so there is no body to report.
  EXPECT_EQ(onBall.body, nullptr);
  // The normal points from the other side toward the listener: up for the ball, down for the
  // floor. The relative velocity is likewise the listener's against the other's, so both sides see
  // opposite signs.
  EXPECT_NEAR(onBall.normal.y, 1, 1e-3);
  EXPECT_NEAR(onBall.point.y, 0, 0.05);
  EXPECT_NEAR(-onBall.relativeVelocity.y, std::sqrt(2 * 9.81f * 2), 0.3);  // the impact speed
  const Collision& onFloor = floorLog.collisions[0];
  EXPECT_EQ(onFloor.collider, ball.Get<SphereCollider>());
  EXPECT_EQ(onFloor.body, ball.Get<RigidBody>());
  EXPECT_NEAR(onFloor.normal.y, -1, 1e-3);
  EXPECT_NEAR(onFloor.relativeVelocity.y, -onBall.relativeVelocity.y, 1e-4);

  // Lifting the ball ends the contact, so the second landing begins a new one.
  ball.GetTransform().SetPosition({0, 2.5f, 0});
  Steps(100);
  EXPECT_EQ(ballLog.collisions.size(), 2u);
  EXPECT_EQ(floorLog.collisions.size(), 2u);
}

// A landing is reported in the step in which the floor first acts on the ball, whatever its speed:
// fast enough for the sweep of continuous collision to slow it to land exactly at the step's end, or
// slow enough to meet the floor's contact first. The hook then sees the speed it came in with.
TEST_F(PhysicsTest, ALandingBeginsInTheStepThatStopsTheBall) {
  CreateFloor("floor", {0, -0.5f, 0}, {20, 1, 20});
  struct Case {
    float speed;
    bool continuous;
  };
  for (const Case& c : {Case{3, false}, Case{3, true}, Case{14, true}, Case{25, true}, Case{40, true}}) {
    SCOPED_TRACE(::testing::PrintToString(c.speed) + (c.continuous ? " swept" : ""));
    GameObject& ball = CreateBall("ball", {0, 3.1f, 0});
    auto& body = *ball.Get<RigidBody>();
    body.continuousCollision = c.continuous;
    body.useGravity = false;
    body.SetVelocity({0, -c.speed, 0});
    auto& log = Record(ball, "ball");
    glm::vec3 velocityBefore{0}, velocityInHook{0};
    int stepsBeforeHook = -1;
    for (int step = 0; step < 100 && log.collisions.empty(); ++step) {
      velocityBefore = body.Velocity();
      Steps(1);
      if (!log.collisions.empty()) {
        stepsBeforeHook = step;
        velocityInHook = body.Velocity();
      }
    }
    ASSERT_EQ(log.collisions.size(), 1u);
    EXPECT_NEAR(-log.collisions[0].relativeVelocity.y, c.speed, 1e-3f);
    EXPECT_NEAR(velocityBefore.y, -c.speed, 1e-3f) << "reported a step after the ball stopped";
    EXPECT_GT(velocityInHook.y, -c.speed + 1) << "reported before the floor acted on the ball";
    EXPECT_GE(stepsBeforeHook, 0);
    engine.Destroy(ball);
    Steps(1);
  }
}

// The world keeps a small pool of contact records; a crowd of touching pairs takes more from the heap.
TEST_F(PhysicsTest, MoreTouchingPairsThanThePoolsHoldAllCollideAndReport) {
  GameObject& floor = CreateFloor("floor", {0, -0.5f, 0}, {60, 1, 60});
  Record(floor, "floor");
  std::vector<GameObject*> balls;
  // Twenty columns and ten rows, 2 m apart with balls 1 m wide, so they touch the floor but not
  // each other and the count is exactly 200.
  for (int i = 0; i < 200; ++i) {
    balls.push_back(
        &CreateBall("ball", {static_cast<float>(i % 20) * 2 - 19, 1, static_cast<float>(i / 20) * 2 - 9}));
  }
  Steps(60);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "floor:Collision:ball"), 200);
  for (const GameObject* ball : balls) EXPECT_NEAR(ball->GetTransform().Position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, ATriggerOnAMovingBodyReportsWhatItPassesAndTheBodyDoesNot) {
  CreateFloor("floor", {0, -0.5f, 20}, {6, 1, 50});
  GameObject& ball = CreateBall("ball", {0, 0.5f, 0});
  auto& body = *ball.Get<RigidBody>();
  body.SetVelocity({0, 0, 8});
  // Spin that matches the speed keeps friction from slowing the ball before it has passed the last
  // pickup at z = 15.
  body.SetAngularVelocity(RollingSpin({0, 0, 8}, 0.5f));
  // As a child without a body of its own, the magnet moves and reports through the ball's body. It
  // reaches 2 + 0.3 = 2.3 to a pickup and the ball 0.5 + 0.3 = 0.8; the pickups lie about 1.6 from
  // the path.
  GameObject& magnet = CreateTrigger("magnet", {0, 0, 0}, 2, &ball);
  Record(ball, "ball");
  Record(magnet, "magnet");
  for (int i = 1; i <= 3; ++i) {
    // Beside the ball's path: within reach of the magnet, out of reach of the ball itself.
    GameObject& pickup =
        CreateTrigger("pickup" + std::to_string(i), {1.6f, 0.6f, 5.0f * static_cast<float>(i)}, 0.3f);
    Record(pickup, pickup.Name());
  }

  Steps(150);

  EXPECT_GT(ball.GetTransform().Position().z, 17);
  for (const char* pickup : {"pickup1", "pickup2", "pickup3"}) {
    EXPECT_THAT(journal, Contains(std::string("magnet:Trigger:") + pickup).Times(1));
    EXPECT_THAT(journal, Contains(std::string(pickup) + ":Trigger:magnet").Times(1));
  }
  EXPECT_THAT(journal, Not(Contains(HasSubstr("ball:Trigger"))));
  // Colliders of one body do not meet each other, although the ball sits inside the magnet.
  EXPECT_THAT(journal, Not(Contains("magnet:Trigger:ball")));
}

TEST_F(PhysicsTest, EachColliderOfABodyReportsItsOwnContacts) {
  GameObject& floor = CreateFloor("floor", {0, -0.5f, 0}, {10, 1, 10});
  GameObject& cart = engine.CreateObject("cart");
  cart.GetTransform().SetPosition({0, 3, 0});
  auto& body = cart.Add<RigidBody>();
  body.useGravity = false;
  GameObject& left = CreateFloor("left", {-1, 0, 0}, {0.5f, 0.5f, 0.5f}, &cart);
  GameObject& right = CreateFloor("right", {1, 0, 0}, {0.5f, 0.5f, 0.5f}, &cart);
  // Touches only the right box, which spans x from 0.75 to 1.25. The zone has no listener, so one
  // entry is due, and none for the cart, whose children own the colliders.
  CreateTrigger("zone", {1.5f, 3, 0}, 0.5f);
  auto& floorLog = Record(floor, "floor");
  Record(cart, "cart");
  Record(left, "left");
  Record(right, "right");

  Steps(2);
  EXPECT_THAT(journal, ElementsAre("right:Trigger:zone"));

  journal.clear();
  body.useGravity = true;
  Steps(100);
  EXPECT_THAT(journal, UnorderedElementsAre("right:Collision:floor", "floor:Collision:right",
                                            "left:Collision:floor", "floor:Collision:left"));
  // The colliders differ, but both belong to the cart's body.
  for (const Collision& collision : floorLog.collisions) EXPECT_EQ(collision.body, &body);
}

class SelfRemoving : public Component {
 public:
  enum class Action { Deactivate, Destroy };
  explicit SelfRemoving(Action action) : action_(action) {}

 protected:
  // Whatever the floor touches goes away at once: both balls land in the same step.
  void OnCollisionBegin(const Collision& collision) override {
    if (action_ == Action::Destroy) {
      GetEngine().Destroy(*collision.gameObject);
    } else {
      collision.gameObject->SetActive(false);
    }
  }

 private:
  Action action_;
};

class ContactHookTest : public PhysicsTest, public ::testing::WithParamInterface<SelfRemoving::Action> {};

TEST_P(ContactHookTest, HooksMayDeactivateOrDestroyWhatTheyTouch) {
  GameObject& floor = CreateFloor("floor", {0, -0.5f, 0}, {10, 1, 10});
  floor.Add<SelfRemoving>(GetParam());
  Record(floor, "floor");
  GameObject& left = CreateBall("left", {-2, 1.5f, 0});
  GameObject& right = CreateBall("right", {2, 1.5f, 0});
  Record(left, "left");
  Record(right, "right");

  Steps(60);

  EXPECT_THAT(journal, Contains("floor:Collision:left").Times(1));
  EXPECT_THAT(journal, Contains("floor:Collision:right").Times(1));
  // Destroyed balls leave `left` and `right` dangling, so this branch looks them up by name and
  // must not touch the references.
  if (GetParam() == SelfRemoving::Action::Destroy) {
    EXPECT_EQ(engine.FindObject("left"), nullptr);
    EXPECT_EQ(engine.FindObject("right"), nullptr);
  } else {
    EXPECT_FALSE(left.ActiveInHierarchy());
    // The ray passes where the ball was and reaches the floor, so the collider has left the world
    // too.
    EXPECT_EQ(HitBelow({-2, 5, 0}), "floor");
    EXPECT_EQ(HitBelow({2, 5, 0}), "floor");
  }
}

INSTANTIATE_TEST_SUITE_P(Actions, ContactHookTest,
                         ::testing::Values(SelfRemoving::Action::Deactivate, SelfRemoving::Action::Destroy),
                         [](const auto& test) {
                           return test.param == SelfRemoving::Action::Destroy ? "Destroy" : "Deactivate";
                         });

}  // namespace
}  // namespace platform
