// One simulated minute of autopilot play on the full path content (a lost run is continued), without
// a display: the cost of a whole frame, the frames that build no piece, the share of
// it the physics system's steps took, and, side by side, a bare Bullet step of the same world (its
// Bullet objects copied into a Bullet world built here, with none of our engine around it). Then the
// same minute far down the path and with few or many pieces alive.
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <numeric>
#include <vector>

#include "app/GameHost.h"
#include "ball/Autopilot.h"
#include "ball/BallController.h"
#include "bench/Percentile.h"
#include "game/GameManager.h"
#include "game/GlobalValue.h"
#include "game/PowerUps.h"
#include "game/SceneNames.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/bullet/BulletWorld.h"
#include "platform/physics/bullet/WorldAccess.h"
#include "world/HandleSpawnAndSpeed.h"

using bench::Percentile;

namespace {

using Clock = std::chrono::steady_clock;

/// Bullet's own way for a ball to roll smoothly over the seams of a triangle mesh: the contact normal
/// is turned by the mesh's internal-edge information.
bool AdjustInternalEdges(btManifoldPoint& point, const btCollisionObjectWrapper* other, int, int,
                         const btCollisionObjectWrapper* triangle, int part, int index) {
  btAdjustInternalEdgeContacts(point, triangle, other, part, index);
  return false;
}

/// The game's world as it stands, on Bullet alone, stepped as Bullet steps and nothing more. It holds
/// the same world: every Bullet object of ours copied, sharing its shape (the ball's sphere, each
/// trigger's box or sphere, and each static surface's triangle mesh with its bounding-volume tree and
/// internal-edge information), at the same pose, in the same broadphase group with the same mask (so
/// the same pairs are looked at: only those with a body on one side), the ball with the same mass,
/// inertia, damping, velocities and continuous-collision settings, under the same solver settings;
/// seams are smoothed by Bullet's own internal-edge adjustment. What ours does beyond that is ours to
/// pay for: syncing with the game's objects, telling which pairs began, moving the sphere's contact
/// point after the edge adjustment. Two differences of means: where ours tests a trigger that travels
/// with a body (the magnet, the recycler) against the boxes a static mesh was made of, the copy lets
/// Bullet's narrowphase meet the mesh's triangles; and the copy moves no trigger along with its body
/// (nothing moves them in its 25 steps), where ours places the magnet on the ball each step.
/// It is built afresh for each sample, so its objects lie close together in memory where ours have
/// lived the whole run. It stays a stock Bullet world: where ours proves that a sweep of the ball's
/// continuous collision meets nothing, it skips that sweep (the step comes out the same), and the copy
/// runs every one, so our physics median can fall below the bare step.
/// It shares our world's shapes, so it must not outlive it.
class BareBulletWorld {
 public:
  explicit BareBulletWorld(platform::PhysicsWorld& ours) {
    btDiscreteDynamicsWorld& source = platform::detail::WorldAccess::Bullet(ours);
    world_.setGravity(source.getGravity());
    world_.getSolverInfo() = source.getSolverInfo();
    // Bounds of what does not move are not redone each step: the usual setting for a world like this.
    world_.setForceUpdateAllAabbs(false);
    const btCollisionObjectArray& objects = source.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) Copy(*objects[i]);
  }
  ~BareBulletWorld() {
    btCollisionObjectArray& objects = world_.getCollisionObjectArray();
    for (int i = objects.size() - 1; i >= 0; --i) world_.removeCollisionObject(objects[i]);
  }

  void Step() {
    const ContactAddedCallback ours = gContactAddedCallback;
    gContactAddedCallback = &AdjustInternalEdges;
    world_.stepSimulation(platform::Clock::kPhysicsStep, 0);
    gContactAddedCallback = ours;
  }

 private:
  void Copy(const btCollisionObject& object) {
    const btBroadphaseProxy& proxy = *object.getBroadphaseHandle();
    btCollisionShape* shape = const_cast<btCollisionShape*>(object.getCollisionShape());
    if (const btRigidBody* body = btRigidBody::upcast(&object)) {
      const btScalar mass = body->getInvMass() > 0 ? 1 / body->getInvMass() : 0;
      auto copy = std::make_unique<btRigidBody>(mass, nullptr, shape, body->getLocalInertia());
      copy->setCollisionFlags(body->getCollisionFlags());
      copy->setFlags(body->getFlags());
      copy->setWorldTransform(body->getWorldTransform());
      copy->setInterpolationWorldTransform(body->getWorldTransform());
      copy->setLinearVelocity(body->getLinearVelocity());
      copy->setAngularVelocity(body->getAngularVelocity());
      copy->setDamping(body->getLinearDamping(), body->getAngularDamping());
      copy->setSleepingThresholds(body->getLinearSleepingThreshold(), body->getAngularSleepingThreshold());
      copy->setFriction(body->getFriction());
      copy->setRestitution(body->getRestitution());
      copy->setCcdMotionThreshold(body->getCcdMotionThreshold());
      copy->setCcdSweptSphereRadius(body->getCcdSweptSphereRadius());
      world_.addRigidBody(copy.get(), proxy.m_collisionFilterGroup, proxy.m_collisionFilterMask);
      copy->setGravity(body->getGravity());
      copy->forceActivationState(body->getActivationState());
      objects_.push_back(std::move(copy));
      return;
    }
    auto copy = std::make_unique<btCollisionObject>();
    copy->setCollisionShape(shape);
    copy->setWorldTransform(object.getWorldTransform());
    copy->setInterpolationWorldTransform(object.getWorldTransform());
    copy->setFriction(object.getFriction());
    copy->setRestitution(object.getRestitution());
    const bool travels = (proxy.m_collisionFilterGroup & btBroadphaseProxy::SensorTrigger) != 0;
    const int kept =
        btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (travels) {
      // A trigger travelling with a body is a kinematic object, kept awake.
      copy->setCollisionFlags((object.getCollisionFlags() & kept) | btCollisionObject::CF_KINEMATIC_OBJECT);
      copy->forceActivationState(DISABLE_DEACTIVATION);
    } else {
      // Static, or a trigger standing where game code put it: asleep, as Bullet puts a static body.
      copy->setCollisionFlags((object.getCollisionFlags() & kept) | btCollisionObject::CF_STATIC_OBJECT);
      copy->forceActivationState(ISLAND_SLEEPING);
    }
    world_.addCollisionObject(copy.get(), proxy.m_collisionFilterGroup, proxy.m_collisionFilterMask);
    objects_.push_back(std::move(copy));
  }

  btDefaultCollisionConfiguration configuration_{platform::detail::CollisionSettings()};
  btCollisionDispatcher dispatcher_{&configuration_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
  std::vector<std::unique_ptr<btCollisionObject>> objects_;
};

/// Steps a bare copy of the game's world as it stands some steps on (the ball rolling on from where
/// it is), adding each step's microseconds to `samples`.
void StepBareCopy(platform::Engine& engine, std::vector<double>& samples) {
  BareBulletWorld bare(*engine.GetSystem<platform::PhysicsWorld>());
  for (int i = 0; i < 25; ++i) {
    const auto start = Clock::now();
    bare.Step();
    samples.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
}

/// Readies `host` for a timed run: the autopilot steering, the physics system's share of each frame
/// measured, the playing scene loaded and its first frame run.
void LoadPlayingScene(rollway::GameHost& host) {
  host.GetAutopilot().enabled = true;
  platform::Engine& engine = host.GetEngine();
  engine.measurePhysics = true;
  engine.LoadScene(rollway::kPlayingScene);
  engine.Frame(1.0f / 60);
}

/// Continues a run the autopilot lost, as a player would, so that a timed stretch is all play. Says
/// whether it did.
bool ContinueIfLost() {
  rollway::GameManager& game = *rollway::GameManager::Instance;
  if (game.state != rollway::GameManager::State::GameOver) return false;
  game.Continue();
  game.Ball->IPlay();
  return true;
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
    LoadPlayingScene(host);
    rollway::GameManager::Instance->StartGame();
    for (int i = 0; i < 3600; ++i) {
      if (ContinueIfLost()) ++continues;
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

/// A minute of autopilot play as above (a lost run continued, obstacles passed under a shield so that
/// the run goes as far as asked), begun once the run is `from_m` metres down the path (played there
/// first), with at most `pieces` pieces alive: what a frame costs far from the start (3 km on, the last
/// wave's pieces are in force, as 12 km on), and with many pieces (by 3 km the spawner has built more
/// than 200). Beside the frame's cost: the share of the ball's continuous-collision sweeps that had to be
/// run (the rest were proven to meet nothing), how far the ball ever was from the origin during the
/// minute, and how many pieces were alive at its end.
void BM_MinuteDownThePath(benchmark::State& state) {
  platform::Log::SetEcho(false);
  const auto fromMetres = static_cast<std::int32_t>(state.range(0));
  const auto pieces = static_cast<int>(state.range(1));
  const auto data = std::filesystem::temp_directory_path() / "rollway-world-bench-far";
  std::filesystem::create_directories(data);
  std::vector<double> frames;
  std::vector<double> physicsOnly;
  double sweepsRun = 0, sweepsSkipped = 0, farthest = 0, alive = 0;
  for (auto _ : state) {
    rollway::GameHost host({data, 1});
    platform::Engine& engine = host.GetEngine();
    LoadPlayingScene(host);
    rollway::HandleSpawnAndSpeed::Instance->maxAllowPaths = pieces;
    rollway::GameManager::Instance->StartGame();
    auto play = [&engine] {
      ContinueIfLost();
      rollway::GameManager::Instance->Ball->powerUps[rollway::PowerUpKind::Shield].isUsing = true;
      engine.Frame(1.0f / 60);
    };
    state.PauseTiming();
    while (rollway::GameManager::Instance->ballDistance < fromMetres) play();
    state.ResumeTiming();
    const platform::PhysicsWorld::SweepCounts before = host.GetPhysics().Sweeps();
    for (int i = 0; i < 3600; ++i) {
      const auto start = Clock::now();
      play();
      frames.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
      physicsOnly.push_back(engine.LastFramePhysicsSeconds() * 1e6);
      const glm::vec3 at = rollway::GameManager::Instance->Ball->GetTransform().Position();
      farthest =
          std::max({farthest, static_cast<double>(std::fabs(at.y)), static_cast<double>(std::fabs(at.z))});
    }
    const platform::PhysicsWorld::SweepCounts after = host.GetPhysics().Sweeps();
    sweepsRun += static_cast<double>(after.run - before.run);
    sweepsSkipped += static_cast<double>(after.skipped - before.skipped);
    alive += static_cast<double>(rollway::HandleSpawnAndSpeed::Instance->GetTransform().ChildCount());
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["frame_median_us"] = Percentile(frames, 0.5);
  state.counters["frame_mean_us"] =
      std::accumulate(frames.begin(), frames.end(), 0.0) / static_cast<double>(frames.size());
  state.counters["frame_p99_us"] = Percentile(frames, 0.99);
  state.counters["physics_median_us"] = Percentile(physicsOnly, 0.5);
  state.counters["sweeps_run_share"] = sweepsRun / std::max(1.0, sweepsRun + sweepsSkipped);
  state.counters["farthest_from_origin"] = farthest;
  state.counters["pieces_alive_at_end"] = alive / runs;
  std::filesystem::remove_all(data);
}
BENCHMARK(BM_MinuteDownThePath)
    ->ArgNames({"from_m", "pieces"})
    ->Args({0, 12})
    ->Args({3000, 12})
    ->Args({12000, 12})
    ->Args({3000, 10})
    ->Args({3000, 200})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
