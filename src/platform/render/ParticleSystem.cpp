/*
 * Turns bursts into particles, then ages, moves and removes them frame by frame until none is
 * left. `particles_` holds the moving points and `started_` one record per emission; a shared
 * serial ties them, and the record's `alive` count must match the particles carrying it. Emission
 * adds to both lists, a death lowers the count, and a record at zero is dropped. Random draws
 * advance one state, so an extra draw changes the particles that follow.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "platform/core/Engine.h"
#include "platform/render/RenderRegistry.h"

namespace platform {

float ParticleSystem::Particle::SizeNow() const { return glm::mix(size, endSize, Progress()); }

glm::vec4 ParticleSystem::Particle::ColorNow() const { return glm::mix(color, endColor, Progress()); }

ParticleSystem::ParticleSystem(std::size_t capacity) : capacity_(std::max<std::size_t>(capacity, 1)) {}

void ParticleSystem::Describe(ClassBuilder<ParticleSystem>& c) {
  c.Field(
       "seed", ValueKind::Int,
       [](const ParticleSystem& system) -> Value { return static_cast<int>(system.seed); },
       [](ParticleSystem& system, const Value& value) {
         system.seed = static_cast<std::uint32_t>(std::get<int>(value));
         return true;
       })
      .Field(
          "alive", ValueKind::Int,
          [](const ParticleSystem& system) -> Value { return static_cast<int>(system.particles_.size()); },
          [](ParticleSystem&, const Value&) { return false; })
      .Operation("Clear", &ParticleSystem::Clear);
}

float ParticleSystem::NextRandom() {
  // Seeding waits for the first draw after `seed` changes; writing the same seed again does not
  // restart the sequence.
  if (!seeded_ || seededWith_ != seed) {
    seeded_ = true;
    seededWith_ = seed;
    state_ = 0x853c49e6748fea9bULL ^ (static_cast<std::uint64_t>(seed) * 0x9e3779b97f4a7c15ULL);
  }
  // PCG-XSH-RR: 64 bits of state, 32 out.
  const std::uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + 1442695040888963407ULL;
  const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rotation = static_cast<std::uint32_t>(old >> 59u);
  // With a rotation of 0 the left shift would be 32, which is undefined for 32 bits; the mask
  // makes it 0 and the value passes unchanged.
  const std::uint32_t bits = (xorshifted >> rotation) | (xorshifted << ((32u - rotation) & 31u));
  // The top 24 bits: every value a float holds exactly, below 1.
  return static_cast<float>(bits >> 8) * (1.0f / 16777216.0f);
}

glm::vec3 ParticleSystem::InBall() {
  // Rejection from the cube: uniform in the ball, and the same draws on every platform.
  for (;;) {
    const glm::vec3 p(NextRandom() * 2 - 1, NextRandom() * 2 - 1, NextRandom() * 2 - 1);
    // The ball fills about 52% of the cube, so a point takes about two tries, and the number of
    // draws varies.
    if (glm::dot(p, p) <= 1) return p;
  }
}

int ParticleSystem::Emit(const ParticleBurst& burst, const glm::vec3& position, const glm::vec3& velocity) {
  // With 2000 of 2048 places taken, a burst of 100 starts 48. The inner `min` keeps the unsigned
  // subtraction from wrapping.
  const int room = static_cast<int>(capacity_ - std::min(capacity_, particles_.size()));
  const int count = std::clamp(burst.count, 0, room);
  if (count == 0) return 0;
  const float directionLength = glm::length(burst.direction);
  const glm::vec3 along = directionLength > 1e-6f ? burst.direction / directionLength : glm::vec3(0, 1, 0);
  const float spread = std::clamp(burst.spread, 0.0f, 1.0f);
  const float lifeJitter = std::clamp(burst.lifetimeJitter, 0.0f, 1.0f);
  const float speedJitter = std::clamp(burst.speedJitter, 0.0f, 1.0f);
  const std::uint32_t serial = nextSerial_++;
  for (int i = 0; i < count; ++i) {
    Particle p{};
    p.position = position + InBall() * burst.radius;
    glm::vec3 away = InBall();
    const float awayLength = glm::length(away);
    away = awayLength > 1e-6f ? away / awayLength : along;
    glm::vec3 heading = glm::mix(along, away, spread);
    const float headingLength = glm::length(heading);
    // Opposite directions can cancel out at a spread of 0.5, leaving nothing to normalise; the
    // random direction then stands in.
    heading = headingLength > 1e-6f ? heading / headingLength : away;
    // Jitter only slows: speed 10 with jitter 0.3 gives more than 7 and up to 10, before
    // `velocity` is added.
    p.velocity = velocity + heading * (burst.speed * (1 - speedJitter * NextRandom()));
    p.age = 0;
    p.life = std::max(burst.lifetime, 0.0f) * (1 - lifeJitter * NextRandom());
    p.gravity = burst.gravity;
    p.drag = std::max(burst.drag, 0.0f);
    p.size = burst.size;
    p.endSize = burst.endSize;
    p.color = burst.color;
    p.endColor = burst.endColor;
    p.stretch = std::max(burst.stretch, 0.0f);
    p.additive = burst.additive;
    p.burst = serial;
    particles_.push_back(p);
  }
  started_.push_back({serial, burst.name, position, count});
  return count;
}

void ParticleSystem::Clear() {
  particles_.clear();
  started_.clear();
}

std::vector<ParticleSystem::LiveBurst> ParticleSystem::LiveBursts() const {
  std::vector<LiveBurst> live;
  for (const Started& burst : started_) {
    float left = 0;
    for (const Particle& p : particles_) {
      if (p.burst == burst.serial) left = std::max(left, p.life - p.age);
    }
    live.push_back({burst.name, burst.origin, burst.alive, left});
  }
  return live;
}

void ParticleSystem::OnOriginShift(const glm::vec3& offset) {
  for (Particle& p : particles_) p.position -= offset;
  for (Started& burst : started_) burst.origin -= offset;
}

void ParticleSystem::OnEnable() { RenderRegistry::Join(*this); }

void ParticleSystem::OnDisable() {
  RenderRegistry::Leave(*this);
  Clear();
}

void ParticleSystem::OnFrame() {
  const float dt = GetEngine().Time().DeltaTime();
  if (dt <= 0) return;
  // Dead particles are swapped out with the last: the order changes, the same way on every run.
  for (std::size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.life) {
      // The count must fall before the swap below overwrites `p` and its serial.
      for (Started& burst : started_) {
        if (burst.serial == p.burst) --burst.alive;
      }
      p = particles_.back();
      particles_.pop_back();
      // `i` stays put, as the particle moved into this slot has not been stepped yet.
      continue;
    }
    p.velocity += p.gravity * dt;
    // Drag 30 over 0.05 s would give a factor of -0.5 and reverse the motion; the floor of 0 stops
    // the particle instead.
    p.velocity *= std::max(0.0f, 1 - p.drag * dt);
    p.position += p.velocity * dt;
    ++i;
  }
  std::erase_if(started_, [](const Started& burst) { return burst.alive <= 0; });
}

}  // namespace platform
