// One fixed physics step of a world like the game's: a path of 12 pieces of 10 boxes each, placed edge
// to edge, and a ball with continuous collision rolling along it. Reports the median and the 99th
// percentile of a step, and the heap allocations per step (which should be none).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/Percentile.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

using bench::Percentile;

namespace {

std::atomic<bool> countAllocations{false};
std::atomic<std::uint64_t> allocations{0};

}  // namespace

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// Counts every malloc in the process, Bullet's included (it allocates through malloc, not new).
extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* malloc(std::size_t size) {
  if (countAllocations.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(size);
}
#endif

namespace {

using Timer = std::chrono::steady_clock;
using namespace platform;

constexpr int kPieces = 12;
constexpr float kPieceLength = 10;
constexpr float kBallSpeed = 15;

/// The path and the ball. Each piece: eight floor slabs and two side rails, under one root.
class RollingWorld {
 public:
  RollingWorld() : world_(engine_.AddSystem(std::make_unique<PhysicsWorld>(engine_))) {
    for (int p = 0; p < kPieces; ++p) {
      GameObject& piece = engine_.CreateObject("piece" + std::to_string(p));
      pieces_.push_back(&piece.GetTransform());
      piece.GetTransform().SetPosition({0, 0, static_cast<float>(p) * kPieceLength});
      const float slab = kPieceLength / 8;
      for (int s = 0; s < 8; ++s) {
        AddBox(piece, {0, -0.1f, (static_cast<float>(s) + 0.5f) * slab}, {4, 0.2f, slab});
      }
      for (float side : {-2.1f, 2.1f})
        AddBox(piece, {side, 0.25f, kPieceLength / 2}, {0.2f, 0.5f, kPieceLength});
    }
    GameObject& ball = engine_.CreateObject("ball");
    body_ = &ball.Add<RigidBody>();
    body_->continuousCollision = true;
    ball.Add<SphereCollider>().radius = 0.5f;
    ball_ = &ball.GetTransform();
    Restart();
    for (int i = 0; i < 10; ++i) Step();  // builds the surfaces and settles the ball
  }

  void Step() {
    if (ball_->Position().z > kPieces * kPieceLength - 5) Restart();
    world_.PhysicsStep(platform::Clock::kPhysicsStep);
  }

  /// Moves the piece furthest behind to the head of the path, as the game recycles pieces.
  void RecyclePiece() {
    Transform& tail = *pieces_[next_ % kPieces];
    tail.SetPosition({0, 0, static_cast<float>(kPieces + next_) * kPieceLength});
    ++next_;
  }

  PhysicsWorld& World() { return world_; }
  const Transform& Ball() const { return *ball_; }

 private:
  static void AddBox(GameObject& piece, const glm::vec3& center, const glm::vec3& size) {
    GameObject& box = piece.GetEngine().CreateObject("box", &piece.GetTransform());
    box.GetTransform().SetLocalPosition(center);
    box.Add<BoxCollider>().size = size;
  }

  void Restart() {
    ball_->SetPosition({0, 0.5f, 1});
    body_->SetVelocity({0, 0, kBallSpeed});
    body_->SetAngularVelocity({kBallSpeed / 0.5f, 0, 0});
  }

  Engine engine_;
  PhysicsWorld& world_;
  Transform* ball_ = nullptr;
  RigidBody* body_ = nullptr;
  std::vector<Transform*> pieces_;
  int next_ = 0;
};

void BM_PhysicsStep(benchmark::State& state) {
  Log::SetEcho(false);
  RollingWorld world;
  std::vector<double> samples;
  samples.reserve(1 << 22);
  std::uint64_t steps = 0;
  allocations = 0;
  countAllocations = true;
  for (auto _ : state) {
    const auto start = Timer::now();
    world.Step();
    const auto end = Timer::now();
    const double seconds = std::chrono::duration<double>(end - start).count();
    state.SetIterationTime(seconds);
    if (samples.size() < samples.capacity()) samples.push_back(seconds * 1e6);
    ++steps;
  }
  countAllocations = false;
  state.counters["median_us"] = Percentile(samples, 0.5);
  state.counters["p99_us"] = Percentile(samples, 0.99);
  state.counters["allocs_per_step"] = static_cast<double>(allocations.load()) / static_cast<double>(steps);
}
BENCHMARK(BM_PhysicsStep)->UseManualTime()->MinTime(2.0);

// A step in which a piece is recycled: its surface and those of its old and new neighbours are rebuilt.
void BM_StepRecyclingAPiece(benchmark::State& state) {
  Log::SetEcho(false);
  RollingWorld world;
  std::vector<double> samples;
  for (auto _ : state) {
    world.RecyclePiece();
    const auto start = Timer::now();
    world.World().PhysicsStep(platform::Clock::kPhysicsStep);
    const double seconds = std::chrono::duration<double>(Timer::now() - start).count();
    state.SetIterationTime(seconds);
    samples.push_back(seconds * 1e6);
  }
  state.counters["median_us"] = Percentile(samples, 0.5);
}
BENCHMARK(BM_StepRecyclingAPiece)->UseManualTime()->Iterations(2000);

// The ball's ground probe, once a frame in the game: a short ray down that skips the ball itself.
void BM_GroundRay(benchmark::State& state) {
  Log::SetEcho(false);
  RollingWorld world;
  const GameObject* caster = &world.Ball().Owner();
  for (auto _ : state) {
    world.Step();
    RaycastHit hit;
    benchmark::DoNotOptimize(world.World().Raycast(world.Ball().Position(), {0, -1, 0}, 2, &hit, caster));
  }
}
BENCHMARK(BM_GroundRay);

// The same probe as the game makes it: first along the floor faces the ball touched in the step, the
// full ray only when none of them is below it.
void BM_GroundRayAlongContacts(benchmark::State& state) {
  Log::SetEcho(false);
  RollingWorld world;
  const GameObject* caster = &world.Ball().Owner();
  const RigidBody& body = *caster->Get<RigidBody>();
  int full = 0, tries = 0;
  for (auto _ : state) {
    world.Step();
    RaycastHit hit;
    const glm::vec3 from = world.Ball().Position();
    bool found = world.World().RaycastTouched(body, from, {0, -1, 0}, 2, &hit);
    if (!found) {
      ++full;
      found = world.World().Raycast(from, {0, -1, 0}, 2, &hit, caster);
    }
    ++tries;
    benchmark::DoNotOptimize(found);
  }
  state.counters["full_ray_share"] = tries > 0 ? static_cast<double>(full) / tries : 0;
}
BENCHMARK(BM_GroundRayAlongContacts);

}  // namespace
