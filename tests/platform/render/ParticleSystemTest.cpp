/*
 * Steps a ParticleSystem through engine frames of a tenth of a second and compares what it reports
 * (particles, live bursts, number started) with values worked out by hand. Those tests share a
 * bare engine and need no renderer; each adds a system, runs a frame so that it starts, and then
 * emits. The last test uses the rendering fixture instead: it emits two particles, draws them
 * without letting time pass, and finds them in the pixels by colour. Straight supplies bursts
 * without jitter or spread, so that a position follows from velocity and time alone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "RenderFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/OriginShift.h"
#include "platform/render/ParticleSystem.h"

namespace platform::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::Field;
using ::testing::IsEmpty;

constexpr float kFrame = 0.1f;

/// A burst with no randomness in where its particles go: one direction, one speed, one life.
ParticleBurst Straight(int count, const glm::vec3& velocity, float lifetime) {
  ParticleBurst burst;
  burst.name = "straight";
  burst.count = count;
  // The length of the velocity counts once, through speed: {2, 0, 0} is expected to move 0.2 in a
  // frame of 0.1 s. A zero velocity gives speed 0 and a particle that stays put. Gravity, drag,
  // size and colour keep their defaults until the caller sets them.
  burst.direction = velocity;
  burst.speed = glm::length(velocity);
  burst.spread = 0;
  burst.speedJitter = 0;
  burst.lifetime = lifetime;
  burst.lifetimeJitter = 0;
  return burst;
}

class ParticleSystemTest : public ::testing::Test {
 protected:
  // The engine owns the object and the system on it, so the reference holds until one of them is
  // destroyed. The capacity bounds how many particles live at once.
  ParticleSystem& AddSystem(std::size_t capacity = 2048) {
    return engine.CreateObject("effects").Add<ParticleSystem>(capacity);
  }
  std::vector<glm::vec3> Positions(const ParticleSystem& system) {
    std::vector<glm::vec3> positions;
    for (const auto& p : system.Particles()) positions.push_back(p.position);
    return positions;
  }

  Engine engine;
};

TEST_F(ParticleSystemTest, TheSameSeedAndBurstsGiveTheSameParticlesAnotherSeedOthers) {
  ParticleBurst sparkles;
  sparkles.count = 20;
  sparkles.radius = 0.5f;
  sparkles.gravity = {0, -4, 0};
  // One engine at a time: each run is a system of its own in the fixture's engine, made, played and
  // destroyed in the same frames.
  auto run = [&](std::uint32_t seed) {
    GameObject& object = engine.CreateObject("effects");
    auto& system = object.Add<ParticleSystem>();
    // Set before the first frame and the first burst, so that no random number is drawn from
    // another seed.
    system.seed = seed;
    engine.Frame(kFrame);
    system.Emit(sparkles, {1, 2, 3});
    engine.Frame(kFrame);
    system.Emit(sparkles, {-1, 0, 0});
    engine.Frame(kFrame);
    // Copied out before the system is destroyed. By now the first burst has moved for two frames
    // and the second for one.
    std::vector<glm::vec3> positions = Positions(system);
    engine.Destroy(object);
    engine.Frame(kFrame);
    return positions;
  };
  const std::vector<glm::vec3> first = run(7);
  // Two bursts of 20, all still alive. Without this check, two empty runs would compare equal and
  // prove nothing.
  ASSERT_EQ(first.size(), 40u);
  EXPECT_EQ(first, run(7));
  EXPECT_NE(first, run(8));
}

TEST_F(ParticleSystemTest, ParticlesMoveFallAndSlowOnGameTimeAndGoAtTheEndOfTheirLife) {
  ParticleSystem& system = AddSystem();
  engine.Frame(kFrame);
  ParticleBurst burst = Straight(1, {2, 0, 0}, 0.55f);
  system.Emit(burst, {0, 0, 0});
  // Changed between the two emissions: particle 0 must keep the values its burst had when it was
  // emitted, and particle 1 gets gravity and drag.
  burst.gravity = {0, -10, 0};
  burst.drag = 1;
  system.Emit(burst, {0, 0, 0});

  engine.Frame(kFrame);
  ASSERT_EQ(system.Particles().size(), 2u);
  EXPECT_NEAR(system.Particles()[0].position.x, 0.2f, 1e-5f);
  const auto& falling = system.Particles()[1];
  EXPECT_LT(falling.position.y, 0) << "gravity pulls it down";
  EXPECT_LT(falling.position.x, 0.2f) << "drag slows it";
  EXPECT_NEAR(falling.Progress(), 0.1f / 0.55f, 1e-5f);

  engine.Time().SetTimeScale(0);
  // The frame runs but adds no game time, so it does not count toward the particles' age either.
  engine.Frame(kFrame);
  EXPECT_NEAR(system.Particles()[0].position.x, 0.2f, 1e-5f) << "stopped game time holds them";
  engine.Time().SetTimeScale(1);

  // Ages: 0.1 s from the first frame, nothing from the stopped one, then 0.4 s more. The next
  // frame makes it 0.6. A life of 0.55 lies between two frames, so rounding cannot decide the
  // outcome.
  for (int i = 0; i < 4; ++i) engine.Frame(kFrame);
  EXPECT_EQ(system.Particles().size(), 2u) << "0.5 s old of 0.55";
  engine.Frame(kFrame);
  EXPECT_THAT(system.Particles(), IsEmpty());
}

TEST_F(ParticleSystemTest, LiveBurstsSayWhatStartedWhereUntilTheirLastParticleGoes) {
  ParticleSystem& system = AddSystem();
  engine.Frame(kFrame);
  ParticleBurst sparkles = Straight(5, {0, 1, 0}, 0.3f);
  sparkles.name = "sparkles";
  system.Emit(sparkles, {4, 5, 6});
  ParticleBurst sparks = Straight(3, {0, 1, 0}, 0.8f);
  sparks.name = "sparks";
  system.Emit(sparks, {0, 1, 0});

  // No frame has run since the bursts were emitted, so the first still has its whole 0.3 s left.
  auto bursts = system.LiveBursts();
  ASSERT_EQ(bursts.size(), 2u);
  EXPECT_EQ(bursts[0].name, "sparkles");
  EXPECT_EQ(bursts[0].origin, glm::vec3(4, 5, 6));
  EXPECT_EQ(bursts[0].count, 5);
  EXPECT_NEAR(bursts[0].left, 0.3f, 1e-5f);

  for (int i = 0; i < 3; ++i) engine.Frame(kFrame);
  EXPECT_THAT(system.LiveBursts(), ElementsAre(Field(&ParticleSystem::LiveBurst::name, "sparks")));
  EXPECT_EQ(system.Particles().size(), 3u);
}

TEST_F(ParticleSystemTest, ABurstBeyondTheCapacityStartsOnlyWhatFits) {
  ParticleSystem& system = AddSystem(10);
  engine.Frame(kFrame);
  // Emit returns how many it started: 6 of 10 places, then the 4 remaining, then none. No frame
  // runs in between, so no place is freed.
  EXPECT_EQ(system.Emit(Straight(6, {0, 1, 0}, 1), {0, 0, 0}), 6);
  EXPECT_EQ(system.Emit(Straight(6, {0, 1, 0}, 1), {0, 0, 0}), 4);
  EXPECT_EQ(system.Emit(Straight(6, {0, 1, 0}, 1), {0, 0, 0}), 0);
  EXPECT_EQ(system.Particles().size(), 10u);
  EXPECT_EQ(system.LiveBursts().size(), 2u) << "a burst that started nothing is not listed";
}

TEST_F(ParticleSystemTest, ParticlesMoveWithTheWorldAndGoWhenTheSystemIsSwitchedOff) {
  ParticleSystem& system = AddSystem();
  engine.Frame(kFrame);
  // At rest and with no frame before the check, its position is exact: (1000, 0, 1500) less the
  // shift of (1000, 0, 1000) is (0, 0, 500).
  system.Emit(Straight(1, {0, 0, 0}, 5), {1000, 0, 1500});
  ASSERT_TRUE(OriginShift::Apply(engine, {1000, 0, 1000}));
  EXPECT_THAT(Positions(system), ElementsAre(glm::vec3(0, 0, 500)));
  EXPECT_EQ(system.LiveBursts()[0].origin, glm::vec3(0, 0, 500));

  system.Owner().SetActive(false);
  EXPECT_THAT(system.Particles(), IsEmpty());
}

// Drawn: a glow in front of the camera lights the pixels round where it is seen, in one draw call, and
// a streak is drawn along its motion.
TEST_F(RenderTest, ParticlesAreDrawnAsSoftGlowsWhereTheyAreInOneDrawCall) {
  AddCamera({0, 0, 0});
  ParticleSystem& system = GetEngine().CreateObject("effects").Add<ParticleSystem>();
  Frame();
  // Counted with the system started but empty, so that the difference below is the particles' own.
  const int before = renderer->LastFrameStats().drawCalls;
  ParticleBurst dot = Straight(1, {0, 0, 0}, 10);
  // Equal sizes and colours at start and end keep the look independent of age.
  dot.size = 1;
  dot.endSize = 1;
  dot.color = {1, 0.2f, 0.1f, 1};
  dot.endColor = dot.color;
  system.Emit(dot, {-2, 0, 10});
  ParticleBurst streak = Straight(1, {0, 12, 0}, 10);
  streak.size = 0.4f;
  streak.endSize = 0.4f;
  streak.stretch = 0.25f;
  streak.color = {0.1f, 0.2f, 1, 1};
  streak.endColor = streak.color;
  system.Emit(streak, {2, -1.5f, 10});
  // Draw rather than Frame: no step runs, so both particles are still where they were emitted.
  const Image image = Draw();
  EXPECT_EQ(renderer->LastFrameStats().drawCalls, before + 1);

  const Rect left{0, 0, kSize.x / 2.0f, static_cast<float>(kSize.y)};
  const glm::vec2 glow = Centroid(image, left, Reddish);
  // Centroid gives −1 when no pixel matches.
  ASSERT_GT(glow.x, 0) << "the glow is drawn";
  // 0.57735 is the tangent of 30°, so at distance 10 the upper half of the view, 90 pixels, spans
  // 5.77 units. Two units left is then 31 pixels, which puts the glow near x = 129.
  EXPECT_NEAR(glow.x, kSize.x / 2.0f - 2 * (kSize.y / 2.0f) / (10 * 0.57735f), 3);
  EXPECT_NEAR(glow.y, kSize.y / 2.0f, 3);

  const auto bluish = [](glm::u8vec4 p) { return p.b > 60 && p.b > 2 * p.r; };
  const float half = kSize.x / 2.0f;
  int longestColumn = 0;
  int widestRow = 0;
  // The streak has the right half to itself, so the fullest one-pixel column gives its length and
  // the fullest row its width.
  for (int x = kSize.x / 2; x < kSize.x; ++x) {
    const Rect column{static_cast<float>(x), 0, 1, static_cast<float>(kSize.y)};
    longestColumn = std::max(longestColumn, CountPixels(image, column, bluish));
  }
  for (int y = 0; y < kSize.y; ++y)
    widestRow = std::max(widestRow, CountPixels(image, {half, static_cast<float>(y), half, 1}, bluish));
  EXPECT_GT(longestColumn, 3 * widestRow)
      << "a streak along its upward motion: " << longestColumn << " pixels long, " << widestRow << " across";
}

}  // namespace
}  // namespace platform::testing
