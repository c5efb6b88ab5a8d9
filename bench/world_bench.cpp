// One simulated minute of autopilot play on the full path content (a lost run is continued), without
// a display: the cost of a whole frame, the frames that build no piece, the share of
// it the physics system's steps took, and, side by side, a bare Bullet step of the same world (its
// colliders copied into a Bullet world built here, with none of our engine around it).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/GameHost.h"
#include "ball/Autopilot.h"
#include "ball/BallController.h"
#include "bench/Percentile.h"
#include "game/GameManager.h"
#include "game/GlobalValue.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "scenes/Scenes.h"
#include "world/HandleSpawnAndSpeed.h"

using bench::Percentile;

namespace {

using Clock = std::chrono::steady_clock;

btVector3 ToBullet(const glm::vec3& v) { return {v.x, v.y, v.z}; }
btTransform ToBullet(const glm::vec3& position, const glm::quat& rotation) {
  return btTransform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w), ToBullet(position));
}

/// The game's world as it stands, rebuilt on Bullet alone the plain way: a box or sphere object per
/// collider (static ones static, triggers without contact response), the ball a dynamic sphere with
/// continuous collision, the other bodies kinematic; stepped as Bullet steps, nothing more. It is a
/// floor for the step's cost rather than the same work: its triggers meet only what moves (ours also
/// find the static boxes they overlap), and its floors are separate boxes (ours are smooth meshes).
class BareBulletWorld {
 public:
  explicit BareBulletWorld(const platform::Engine& engine) {
    world_.setGravity(btVector3(0, -9.81f, 0));
    // Bounds of what does not move are not redone each step: the usual setting for a world like this.
    world_.setForceUpdateAllAabbs(false);
    for (platform::BoxCollider* box : engine.FindComponents<platform::BoxCollider>()) {
      if (!box->IsActiveAndEnabled()) continue;
      const platform::Transform& t = box->GetTransform();
      Add(*box, std::make_unique<btBoxShape>(ToBullet(glm::abs(box->size * t.LossyScale()) * 0.5f)));
    }
    for (platform::SphereCollider* sphere : engine.FindComponents<platform::SphereCollider>()) {
      if (!sphere->IsActiveAndEnabled()) continue;
      const glm::vec3 scale = glm::abs(sphere->GetTransform().LossyScale());
      Add(*sphere, std::make_unique<btSphereShape>(sphere->radius * std::max({scale.x, scale.y, scale.z})));
    }
  }
  ~BareBulletWorld() {
    btCollisionObjectArray& objects = world_.getCollisionObjectArray();
    for (int i = objects.size() - 1; i >= 0; --i) world_.removeCollisionObject(objects[i]);
  }

  void Step() { world_.stepSimulation(platform::Clock::kPhysicsStep, 0); }

 private:
  void Add(const platform::Collider& collider, std::unique_ptr<btCollisionShape> shape) {
    const platform::Transform& t = collider.GetTransform();
    const btTransform pose = ToBullet(t.TransformPoint(collider.center), t.Rotation());
    const platform::RigidBody* body = collider.AttachedBody();
    if (body != nullptr && !collider.isTrigger && !body->IsKinematic()) {
      btVector3 inertia;
      shape->calculateLocalInertia(body->mass, inertia);
      auto rigid = std::make_unique<btRigidBody>(body->mass, nullptr, shape.get(), inertia);
      rigid->setWorldTransform(pose);
      rigid->setLinearVelocity(ToBullet(body->Velocity()));
      rigid->setAngularVelocity(ToBullet(body->AngularVelocity()));
      if (body->continuousCollision) {
        const float radius = static_cast<const btSphereShape&>(*shape).getRadius();
        rigid->setCcdMotionThreshold(radius * 0.5f);
        rigid->setCcdSweptSphereRadius(radius * 0.8f);
      }
      world_.addRigidBody(rigid.get());
      objects_.push_back(std::move(rigid));
    } else {
      auto object = std::make_unique<btCollisionObject>();
      object->setCollisionShape(shape.get());
      object->setWorldTransform(pose);
      if (collider.isTrigger || body != nullptr) {
        object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                  (collider.isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        object->forceActivationState(DISABLE_DEACTIVATION);
        world_.addCollisionObject(object.get(), btBroadphaseProxy::KinematicFilter,
                                  btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
      } else {
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        object->forceActivationState(ISLAND_SLEEPING);  // as Bullet puts a static body
        world_.addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                                  btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter ^
                                      btBroadphaseProxy::KinematicFilter);
      }
      objects_.push_back(std::move(object));
    }
    shapes_.push_back(std::move(shape));
  }

  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_{&configuration_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btCollisionObject>> objects_;
};

/// Steps a bare copy of the game's world as it stands some steps on (the ball rolling on from where
/// it is), adding each step's microseconds to `samples`.
void StepBareCopy(const platform::Engine& engine, std::vector<double>& samples) {
  BareBulletWorld bare(engine);
  for (int i = 0; i < 25; ++i) {
    const auto start = Clock::now();
    bare.Step();
    samples.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
}

/// Plays one minute (3,600 frames of 1/60 s) and reports per-frame microseconds, how much of each
/// frame the physics system's steps took, how many frames after the first took over 100 µs, and the
/// median of a bare Bullet step of copies of the world taken every second of the minute.
void BM_AutopilotMinute(benchmark::State& state) {
  platform::Log::SetEcho(false);
  const auto data = std::filesystem::temp_directory_path() / "rollway-world-bench";
  std::filesystem::create_directories(data);
  std::vector<double> frames;
  std::vector<double> physicsOnly;
  std::vector<double> bareSteps;
  std::vector<double> quietFrames;  // frames in which no piece was built
  int slowFrames = 0;
  int buildFrames = 0;
  int continues = 0;
  // Slow frames that build no piece, told apart by whether the game wrote a saved value in them (a
  // diamond's count is committed to the store, synchronously, as it is taken).
  int slowWriting = 0, slowOther = 0;
  for (auto _ : state) {
    rollway::GameHost host({data, 1});
    platform::Engine& engine = host.GetEngine();
    host.GetAutopilot().enabled = true;
    engine.measurePhysics = true;
    engine.LoadScene(rollway::kPlayingScene);
    engine.Frame(1.0f / 60);
    rollway::GameManager::Instance->StartGame();
    for (int i = 0; i < 3600; ++i) {
      // A run the autopilot loses is continued, as a player would, so the minute is all play.
      rollway::GameManager& game = *rollway::GameManager::Instance;
      if (game.state == rollway::GameManager::State::GameOver) {
        game.Continue();
        game.Ball->IPlay();
        ++continues;
      }
      const int built = rollway::HandleSpawnAndSpeed::Instance->PiecesCreated();
      const int gems = rollway::GlobalValue::StoreDiamond();
      const auto start = Clock::now();
      engine.Frame(1.0f / 60);
      frames.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
      physicsOnly.push_back(engine.LastFramePhysicsSeconds() * 1e6);
      if (rollway::HandleSpawnAndSpeed::Instance->PiecesCreated() != built) {
        ++buildFrames;
      } else {
        quietFrames.push_back(frames.back());
        if (frames.back() > 1000) ++(rollway::GlobalValue::StoreDiamond() != gems ? slowWriting : slowOther);
      }
      if (i > 0 && frames.back() > 100) ++slowFrames;
      if (i % 60 == 30) {
        state.PauseTiming();
        StepBareCopy(engine, bareSteps);
        state.ResumeTiming();
      }
    }
  }
  const double frameMedian = Percentile(frames, 0.5);
  const double physicsMedian = Percentile(physicsOnly, 0.5);
  state.counters["frame_median_us"] = frameMedian;
  state.counters["frame_p99_us"] = Percentile(frames, 0.99);
  state.counters["physics_median_us"] = physicsMedian;
  state.counters["physics_p99_us"] = Percentile(physicsOnly, 0.99);
  state.counters["ratio"] = frameMedian / physicsMedian;
  const double bareMedian = Percentile(bareSteps, 0.5);
  state.counters["bare_step_median_us"] = bareMedian;
  state.counters["ratio_to_bare"] = frameMedian / bareMedian;
  state.counters["slow_frames_per_minute"] = slowFrames / static_cast<double>(state.iterations());
  // Frames that build no piece: the steady cost of play, which must stay under a millisecond.
  state.counters["quiet_frame_p99_us"] = Percentile(quietFrames, 0.99);
  state.counters["quiet_frames_over_1ms"] = static_cast<double>(
      std::count_if(quietFrames.begin(), quietFrames.end(), [](double us) { return us > 1000; }));
  state.counters["build_frames"] = buildFrames;
  state.counters["continues"] = continues;
  state.counters["quiet_writing_frames_over_1ms"] = slowWriting;
  state.counters["quiet_other_frames_over_1ms"] = slowOther;
  std::filesystem::remove_all(data);
}
BENCHMARK(BM_AutopilotMinute)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
