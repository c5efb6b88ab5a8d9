#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <glm/geometric.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/OriginShift.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/bullet/WorldAccess.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace platform {
namespace {

using testing::ContactRecorder;
using testing::PhysicsTest;

/// Moves its kinematic body sideways at a steady speed, from where it stands each step.
class Conveyor : public Component {
 public:
  float speed = 2;

 protected:
  void OnPhysicsStep() override {
    GetTransform().Owner().Get<RigidBody>()->MoveKinematic(
        GetTransform().Position() + glm::vec3(speed * Clock::kPhysicsStep, 0, 0), GetTransform().Rotation());
  }
};

/// Calls `act` from its frame hook on the frame numbered `frame`.
class FrameAction : public Component {
 public:
  std::uint64_t frame = 0;
  std::function<void()> act;

 protected:
  void OnFrame() override {
    if (GetEngine().Time().FrameCount() == frame && act) act();
  }
};

/// Keeps the offsets it is told of.
class ShiftLog : public Component, public OriginShiftListener {
 public:
  std::vector<glm::vec3> offsets;
  void OnOriginShift(const glm::vec3& offset) override { offsets.push_back(offset); }
};

struct Trace {
  std::vector<std::string> journal;
  std::vector<glm::vec3> ball, ballVelocity, crate, crateVelocity, carrierVelocity;
  glm::vec3 drawnBefore{0}, drawnAfter{0}, carrierDrawnBefore{0}, carrierDrawnAfter{0};
  glm::vec3 frame{0};
  std::vector<glm::vec3> told;
  std::vector<std::vector<int>> contactAges;  // after each frame
};

/// How many steps each contact point in the world has lasted, in order.
std::vector<int> ContactAges(PhysicsWorld& physics) {
  btCollisionDispatcher& dispatcher =
      static_cast<btCollisionDispatcher&>(*detail::WorldAccess::Bullet(physics).getDispatcher());
  std::vector<int> ages;
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
    for (int j = 0; j < manifold.getNumContacts(); ++j)
      ages.push_back(manifold.getContactPoint(j).getLifeTime());
  }
  std::sort(ages.begin(), ages.end());
  return ages;
}

constexpr std::uint64_t kShiftFrame = 50;

/// A ball rolling fast (swept by continuous collision) across two floor pieces laid edge to edge, the
/// second held by a frame at the origin, and a ball at rest on it; a crate riding a kinematic carrier; a
/// trigger the ball rolls through after the shift. With `offset`, the world is shifted back by it from a
/// frame hook.
Trace PlayShifted(const glm::vec3& offset) {
  Trace trace;
  Engine engine;
  Log::SetEcho(false);
  PhysicsWorld& physics = engine.AddSystem(std::make_unique<PhysicsWorld>(engine));
  auto floor = [&](const std::string& name, Transform* parent, const glm::vec3& at) {
    GameObject& piece = engine.CreateObject(name, parent);
    piece.GetTransform().SetPosition(at);
    GameObject& box = engine.CreateObject("Box", &piece.GetTransform());
    box.GetTransform().SetLocalPosition({0, -0.5f, 20});
    box.Add<BoxCollider>().size = {6, 1, 40};
    box.Add<ContactRecorder>(trace.journal, name);
  };
  floor("near", nullptr, {0, 0, 0});
  GameObject& holder = engine.CreateObject("holder");
  floor("far", &holder.GetTransform(), {0, 0, 40});

  GameObject& ball = engine.CreateObject("ball");
  ball.GetTransform().SetPosition({0, 0.49f, 1});
  auto& ballBody = ball.Add<RigidBody>();
  ballBody.continuousCollision = true;
  ball.Add<SphereCollider>().radius = 0.5f;
  ball.Add<ContactRecorder>(trace.journal, "ball");
  ballBody.SetVelocity({0, 0, 16});
  ballBody.SetAngularVelocity({32, 0, 0});

  // At rest on the far floor, beside the rolling ball's way: its contact lasts the whole run.
  GameObject& resting = engine.CreateObject("resting");
  resting.GetTransform().SetPosition({2.5f, 0.49f, 50});
  resting.Add<RigidBody>();
  resting.Add<SphereCollider>().radius = 0.5f;

  GameObject& carrier = engine.CreateObject("carrier");
  carrier.GetTransform().SetPosition({-20, 0, 10});
  carrier.Add<RigidBody>().SetKinematic(true);
  carrier.Add<BoxCollider>().size = {4, 1, 4};
  carrier.Add<Conveyor>();
  GameObject& crate = engine.CreateObject("crate");
  crate.GetTransform().SetPosition({-20, 0.99f, 10});
  crate.Add<RigidBody>();
  crate.Add<BoxCollider>().size = {1, 1, 1};

  GameObject& zone = engine.CreateObject("zone");
  zone.GetTransform().SetPosition({0, 0.5f, 60});
  auto& box = zone.Add<BoxCollider>();
  box.size = {2, 2, 2};
  box.isTrigger = true;
  zone.Add<ContactRecorder>(trace.journal, "zone");

  GameObject& hidden = engine.CreateObject("hidden");
  auto& log = hidden.Add<ShiftLog>();
  hidden.SetActive(false);

  auto& action = engine.CreateObject("action").Add<FrameAction>();
  action.frame = kShiftFrame;
  action.act = [&] {
    trace.drawnBefore = engine.Drawn().Position(ball.GetTransform());
    trace.carrierDrawnBefore = engine.Drawn().Position(carrier.GetTransform());
    if (offset != glm::vec3(0)) {
      EXPECT_TRUE(OriginShift::Apply(engine, offset, {&holder}));
    }
    trace.drawnAfter = engine.Drawn().Position(ball.GetTransform());
    trace.carrierDrawnAfter = engine.Drawn().Position(carrier.GetTransform());
  };

  for (int i = 0; i < 240; ++i) {
    engine.Frame(1.0f / 60);
    const glm::vec3 back = engine.Time().FrameCount() >= kShiftFrame ? offset : glm::vec3(0);
    trace.ball.push_back(ball.GetTransform().Position() + back);
    trace.ballVelocity.push_back(ballBody.Velocity());
    trace.crate.push_back(crate.GetTransform().Position() + back);
    trace.crateVelocity.push_back(crate.Get<RigidBody>()->Velocity());
    trace.carrierVelocity.push_back(carrier.Get<RigidBody>()->Velocity());
    trace.contactAges.push_back(ContactAges(physics));
  }
  trace.frame = holder.GetTransform().Position();
  trace.told = log.offsets;
  return trace;
}

void ExpectNear(const std::vector<glm::vec3>& a, const std::vector<glm::vec3>& b, float tolerance,
                const char* what) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    ASSERT_LT(glm::distance(a[i], b[i]), tolerance) << what << " at frame " << i + 1;
  }
}

// Shifted back by a large offset mid-run, the world plays on as if nothing happened: the same contacts
// (none begins again, none is even made afresh), the same velocities (the kinematic carrier takes none from
// the jump, the crate riding it is not thrown), the same places less the offset, and what is drawn between
// two steps is drawn just as far back.
TEST(OriginShiftTest, TheWorldPlaysOnAsIfNotShifted) {
  const glm::vec3 offset{0, -310.5f, 2750.25f};
  const Trace still = PlayShifted(glm::vec3(0));
  const Trace shifted = PlayShifted(offset);

  EXPECT_EQ(shifted.journal, still.journal);
  // The same contacts, not new ones in their place: the floors' meshes were not placed anew.
  EXPECT_EQ(shifted.contactAges, still.contactAges);
  EXPECT_THAT(still.journal, ::testing::Contains("zone:Trigger:ball"));
  ExpectNear(shifted.ball, still.ball, 2e-3f, "ball");
  ExpectNear(shifted.ballVelocity, still.ballVelocity, 2e-3f, "ball's velocity");
  ExpectNear(shifted.crate, still.crate, 2e-3f, "crate");
  ExpectNear(shifted.crateVelocity, still.crateVelocity, 2e-3f, "crate's velocity");
  ExpectNear(shifted.carrierVelocity, still.carrierVelocity, 1e-4f, "carrier's velocity");
  EXPECT_GT(still.ball.back().z, 61);  // over both floors and through the zone

  EXPECT_LT(glm::distance(shifted.drawnAfter, shifted.drawnBefore - offset), 1e-3f);
  EXPECT_LT(glm::distance(shifted.carrierDrawnAfter, shifted.carrierDrawnBefore - offset), 1e-3f);
  EXPECT_EQ(shifted.frame, glm::vec3(0));  // the frame stays; its piece moved
  EXPECT_EQ(shifted.told, std::vector<glm::vec3>{offset});
  EXPECT_TRUE(still.told.empty());
}

/// Tries to shift from inside a physics step.
class StepShifter : public Component {
 public:
  bool answered = true;

 protected:
  void OnPhysicsStep() override { answered = OriginShift::Apply(GetEngine(), {0, 0, 100}); }
};

TEST_F(PhysicsTest, AShiftInsideAPhysicsStepIsRefused) {
  GameObject& ball = CreateBall("ball", {0, 5, 0});
  auto& shifter = engine.CreateObject("shifter").Add<StepShifter>();
  Steps(1);
  EXPECT_FALSE(shifter.answered);
  EXPECT_NEAR(ball.GetTransform().Position().z, 0, 1e-6f);
}

}  // namespace
}  // namespace platform
