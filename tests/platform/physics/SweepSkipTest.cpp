// The ball's continuous-collision sweeps that are proven to meet nothing are skipped: the world must
// step exactly as Bullet's own does, and the proof must never pass a sweep Bullet finds a hit in.
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "platform/physics/bullet/DynamicsWorld.h"
#include "platform/physics/bullet/SweepClearance.h"

namespace platform::detail {
namespace {

constexpr float kStep = 0.02f;
constexpr float kBallRadius = 0.5f;

/// The twelve triangles of a box of half extents `half` placed at `pose`, added to `mesh`.
void AddBox(btTriangleMesh& mesh, const btTransform& pose, const btVector3& half) {
  btVector3 corner[8];
  for (int i = 0; i < 8; ++i) {
    corner[i] = pose * btVector3(i & 1 ? half.x() : -half.x(), i & 2 ? half.y() : -half.y(),
                                 i & 4 ? half.z() : -half.z());
  }
  static const int kFaces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                   {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (const auto& f : kFaces) {
    mesh.addTriangle(corner[f[0]], corner[f[1]], corner[f[2]]);
    mesh.addTriangle(corner[f[0]], corner[f[2]], corner[f[3]]);
  }
}

btTransform Tilted(const btVector3& at, btScalar pitch, btScalar roll = 0) {
  btQuaternion q;
  q.setEuler(0, pitch, roll);
  return btTransform(q, at);
}

/// A path of floor slabs in three meshes edge to edge, one piece tilted into a ramp, a step up, a
/// mesh wall and a box wall across the way further on, and a ball with continuous collision set as
/// the game sets it (threshold half its radius, swept sphere four fifths of it); built alike in our
/// world and in a stock Bullet world.
template <class World>
struct Course {
  Course() {
    world.setGravity(btVector3(0, -9.81f, 0));
    world.getSolverInfo().m_linearSlop = 0.005f;
    world.setForceUpdateAllAabbs(false);
    for (int piece = 0; piece < 3; ++piece) {
      auto mesh = std::make_unique<btTriangleMesh>();
      for (int slab = 0; slab < 5; ++slab) {
        const float z = static_cast<float>(slab) * 2 + 1;
        // The middle piece rises as a ramp; the last one a step higher, with a wall at its end.
        const btTransform pose = piece == 1   ? Tilted(btVector3(0, z * 0.1f - 0.1f, z), -0.1f)
                                 : piece == 2 ? Tilted(btVector3(0, 0.9f, z), 0, 0.05f)
                                              : Tilted(btVector3(0, -0.1f, z), 0);
        AddBox(*mesh, pose, btVector3(3, 0.1f, 1));
      }
      if (piece == 2) AddBox(*mesh, Tilted(btVector3(0, 1.5f, 9.5f), 0), btVector3(3, 1, 0.2f));
      // A low wall along the left side.
      AddBox(*mesh, Tilted(btVector3(-3.2f, piece == 2 ? 1.2f : 0.3f, 5), 0), btVector3(0.2f, 0.4f, 5));
      AddMesh(std::move(mesh), btVector3(0, 0, static_cast<float>(piece) * 10));
    }
    // A convex obstacle, a side wall the steering runs the ball into.
    auto box = std::make_unique<btBoxShape>(btVector3(0.2f, 1, 15));
    auto wall = std::make_unique<btCollisionObject>();
    wall->setCollisionShape(box.get());
    wall->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(3.2f, 0.5f, 15)));
    AddStatic(*wall);
    shapes.push_back(std::move(box));
    objects.push_back(std::move(wall));

    sphere = std::make_unique<btSphereShape>(kBallRadius);
    btVector3 inertia;
    sphere->calculateLocalInertia(1, inertia);
    ball = std::make_unique<btRigidBody>(1, nullptr, sphere.get(), inertia);
    ball->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, kBallRadius, 1)));
    ball->setCcdMotionThreshold(kBallRadius * 0.5f);
    ball->setCcdSweptSphereRadius(kBallRadius * 0.8f);
    ball->setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(ball.get());
  }
  ~Course() {
    world.removeRigidBody(ball.get());
    for (auto& o : objects) world.removeCollisionObject(o.get());
  }

  /// Asleep, as Bullet puts a static body: our world never redoes a static object's bounds, and a stock
  /// one skips only those of sleeping objects.
  void AddStatic(btCollisionObject& object) {
    object.forceActivationState(ISLAND_SLEEPING);
    world.addCollisionObject(&object, btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
  }

  void AddMesh(std::unique_ptr<btTriangleMesh> mesh, const btVector3& at) {
    auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(shape.get());
    object->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    AddStatic(*object);
    meshes.push_back(std::move(mesh));
    shapes.push_back(std::move(shape));
    objects.push_back(std::move(object));
  }

  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  World world{&dispatcher, &broadphase, &solver, &configuration};
  std::vector<std::unique_ptr<btTriangleMesh>> meshes;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::unique_ptr<btSphereShape> sphere;
  std::unique_ptr<btRigidBody> ball;
};

bool SameBits(const btTransform& a, const btTransform& b) {
  btTransformFloatData x, y;
  a.serializeFloat(x);
  b.serializeFloat(y);
  return std::memcmp(&x, &y, sizeof x) == 0;
}

bool SameBits(const btVector3& a, const btVector3& b) {
  return std::memcmp(&a, &b, sizeof(btScalar) * 3) == 0;
}

TEST(SweepSkipTest, ABallRollingJumpingLandingAndHittingWallsStepsBitForBitAsBulletDoes) {
  Course<DynamicsWorld> ours;
  Course<btDiscreteDynamicsWorld> stock;
  std::mt19937 random(7);
  std::uniform_real_distribution<float> steer(-6, 6);
  int clampedSteps = 0;
  int restarts = 0;
  for (int step = 0; step < 3000; ++step) {
    // The same pushes to both: steering, a run up to speed, now and then a jump, a dash at a wall,
    // and back to the start of the course when it fell off or reached the end.
    btVector3 force(steer(random), 0, 10);
    btVector3 impulse(0, 0, 0);
    if (step % 90 == 80) impulse.setY(6);
    if (step % 60 == 30) impulse += btVector3(step % 120 == 30 ? 25 : -25, 0, 0);
    if (step % 250 == 200) impulse.setZ(30);
    const bool restart = ours.ball->getWorldTransform().getOrigin().y() < -5 ||
                         ours.ball->getWorldTransform().getOrigin().z() > 29;
    if (restart) ++restarts;
    for (btRigidBody* ball : {ours.ball.get(), stock.ball.get()}) {
      if (restart) {
        // Every other time from high up, to land fast.
        const btVector3 start(0, restarts % 2 == 0 ? 2.0f : 14.0f, 1);
        ball->setWorldTransform(btTransform(btQuaternion::getIdentity(), start));
        ball->setLinearVelocity(btVector3(0, 0, 0));
        ball->setAngularVelocity(btVector3(0, 0, 0));
      }
      ball->applyCentralForce(force);
      ball->applyCentralImpulse(impulse);
    }
    ours.world.stepSimulation(kStep, 0);
    stock.world.stepSimulation(kStep, 0);
    ASSERT_TRUE(SameBits(ours.ball->getWorldTransform(), stock.ball->getWorldTransform())) << "step " << step;
    ASSERT_TRUE(SameBits(ours.ball->getLinearVelocity(), stock.ball->getLinearVelocity())) << "step " << step;
    ASSERT_TRUE(SameBits(ours.ball->getAngularVelocity(), stock.ball->getAngularVelocity()))
        << "step " << step;
    ASSERT_EQ(ours.dispatcher.getNumManifolds(), stock.dispatcher.getNumManifolds()) << "step " << step;
    // Bullet leaves a hit fraction of zero on a body whose motion its sweep cut short.
    if (stock.ball->getHitFraction() == 0) ++clampedSteps;
  }
  // The course must have tried both ways: sweeps skipped, and sweeps left to Bullet that hit.
  EXPECT_GT(ours.world.SweepsSkipped(), 2000);
  EXPECT_GT(ours.world.SweepsLeft(), 20);
  EXPECT_GT(clampedSteps, 0);
}

/// Skips the sweeping body itself, as Bullet's own sweep for it does; every other hit counts, even
/// one moving away from the surface (which Bullet's sweep would drop).
struct AnyHitButMine : btCollisionWorld::ClosestConvexResultCallback {
  AnyHitButMine(const btCollisionObject& me, const btVector3& from, const btVector3& to)
      : ClosestConvexResultCallback(from, to), me_(me) {
    m_collisionFilterGroup = me.getBroadphaseHandle()->m_collisionFilterGroup;
    m_collisionFilterMask = me.getBroadphaseHandle()->m_collisionFilterMask;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return proxy->m_clientObject != &me_ && ClosestConvexResultCallback::needsCollision(proxy);
  }
  const btCollisionObject& me_;
};

TEST(SweepSkipTest, TheProofNeverPassesASweepBulletFindsAHitIn) {
  Course<DynamicsWorld> course;
  btDiscreteDynamicsWorld& world = course.world;
  // Random triangles, in a mesh with a margin, far out where floats are coarse, turned at random.
  std::mt19937 random(11);
  std::uniform_real_distribution<float> unit(-1, 1);
  auto mesh = std::make_unique<btTriangleMesh>();
  std::vector<btVector3> corners;
  for (int i = 0; i < 40; ++i) {
    const btVector3 centre(unit(random) * 6, unit(random) * 6, unit(random) * 6);
    btVector3 t[3];
    for (btVector3& c : t) c = centre + btVector3(unit(random), unit(random), unit(random)) * 1.5f;
    if (i % 10 == 0) t[2] = (t[0] + t[1]) * 0.5f;  // a sliver without area
    mesh->addTriangle(t[0], t[1], t[2]);
    corners.insert(corners.end(), t, t + 3);
  }
  const btVector3 far(40, -3, 2500);
  btQuaternion turn;
  turn.setEuler(0.4f, -0.3f, 0.9f);
  course.AddMesh(std::move(mesh), far);
  const btTransform meshPose(turn, far);
  static_cast<btConcaveShape*>(course.shapes.back().get())->setMargin(0.04f);
  course.objects.back()->setWorldTransform(meshPose);
  world.updateSingleAabb(course.objects.back().get());

  SweepClearance clearance(world);
  btRigidBody& ball = *course.ball;
  const btScalar radius = ball.getCcdSweptSphereRadius();
  btSphereShape swept(radius);
  int hits = 0, clear = 0, nearMisses = 0;
  for (int trial = 0; trial < 20000; ++trial) {
    // A segment passing a random point of a random triangle at about the sphere's reach of it, half
    // of them skimming along it, the others crossing it at random.
    const int t = static_cast<int>(random() % (corners.size() / 3)) * 3;
    std::uniform_real_distribution<float> share(0, 1);
    float u = share(random), v = share(random);
    if (u + v > 1) u = 1 - u, v = 1 - v;
    const btVector3 onIt = corners[t] + (corners[t + 1] - corners[t]) * u + (corners[t + 2] - corners[t]) * v;
    btVector3 normal = (corners[t + 1] - corners[t]).cross(corners[t + 2] - corners[t]);
    if (normal.length2() < 1e-6f) normal = btVector3(unit(random), unit(random), unit(random));
    normal.normalize();
    const btScalar gap = radius + 0.04f + unit(random) * 0.15f;
    const btVector3 passing = onIt + normal * gap;
    btVector3 direction = trial % 2 == 0 ? normal.cross(btVector3(unit(random), unit(random), unit(random)))
                                         : btVector3(unit(random), unit(random), unit(random));
    direction *= 0.6f * share(random);
    const btVector3 from = meshPose * (passing - direction * share(random));
    const btVector3 to = meshPose * (passing + direction * share(random));

    ball.setWorldTransform(btTransform(btQuaternion::getIdentity(), from));
    world.updateSingleAabb(&ball);
    // As in a step: a first sweep, then one from the same pose to an end moved a little, which may
    // reuse what the first proof found.
    clearance.Forget();
    const btVector3 moved = to + btVector3(unit(random), unit(random), unit(random)) * 0.05f * share(random);
    for (const btVector3& end : {to, moved}) {
      const bool proven = clearance.IsClear(ball, radius, end);
      AnyHitButMine bullet(ball, from, end);
      world.convexSweepTest(&swept, ball.getWorldTransform(), btTransform(btQuaternion::getIdentity(), end),
                            bullet);
      if (bullet.hasHit()) {
        ++hits;
        ASSERT_FALSE(proven) << "trial " << trial << ": a hit at " << bullet.m_closestHitFraction;
      } else if (proven) {
        ++clear;
      } else {
        ++nearMisses;
      }
    }
  }
  // The segments fell on both sides of the reach, and the proof passed most of those out of it.
  EXPECT_GT(hits, 4000);
  EXPECT_GT(clear, 4000);
  EXPECT_GT(nearMisses, 200);
}

}  // namespace
}  // namespace platform::detail
