#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "platform/core/ClassRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/OriginShift.h"
#include "platform/render/ParticleBurst.h"

namespace platform {

/// Small bright things that fly off, fade and go: sparks, sparkles, streaks. A component holding every
/// particle of the bursts emitted from it, moved on game time in its `OnFrame` (so a pause or a held
/// frame stops them), drawn by the renderer all at once, as dots facing the camera or streaks along
/// their motion, bent and fogged as the world is.
///
/// Where each particle goes is drawn from a random source of the system's own, started from `seed`:
/// the same bursts emitted at the same frames give the same particles, and the game's own random
/// numbers are never touched, so adding effects changes nothing a run does.
class ParticleSystem : public Component, public OriginShiftListener {
 public:
  struct Particle {
    glm::vec3 position;
    glm::vec3 velocity;
    float age;
    float life;
    /// From the burst it came from.
    glm::vec3 gravity;
    float drag;
    float size;
    float endSize;
    glm::vec4 color;
    glm::vec4 endColor;
    float stretch;
    bool additive;
    /// Which emission it came from.
    std::uint32_t burst;

    /// How far through its life, 0 to 1.
    float Progress() const { return life > 0 ? age / life : 1; }
    float SizeNow() const;
    glm::vec4 ColorNow() const;
  };

  /// A burst that still has particles in the air.
  struct LiveBurst {
    std::string name;
    glm::vec3 origin;
    /// Its particles still in the air.
    int count;
    /// Seconds until its last particle is gone.
    float left;
  };

  /// A system holding at most `capacity` particles at once (at least 1).
  explicit ParticleSystem(std::size_t capacity = 2048);

  std::uint32_t seed = 1;

  /// Starts `burst` at `position`, each particle's velocity added to `velocity` (what it was thrown
  /// from); the particles beyond the capacity are left out. How many started.
  int Emit(const ParticleBurst& burst, const glm::vec3& position, const glm::vec3& velocity = {0, 0, 0});
  /// Forgets every particle.
  void Clear();
  /// Uniform in [0, 1), from the system's own random source, for an emitter that places its bursts
  /// itself (a 32-bit permuted congruential generator: the same numbers on every platform and
  /// compiler, which a standard distribution does not promise).
  float NextRandom();

  const std::vector<Particle>& Particles() const { return particles_; }
  std::size_t Capacity() const { return capacity_; }
  /// The bursts with particles left, oldest first.
  std::vector<LiveBurst> LiveBursts() const;

  /// The particles move with the world.
  void OnOriginShift(const glm::vec3& offset) override;

  static void Describe(ClassBuilder<ParticleSystem>& c);

 protected:
  // Joins and leaves the renderers' `RenderRegistry`; leaving, it forgets its particles.
  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;

 private:
  glm::vec3 InBall();

  struct Started {
    std::uint32_t serial;
    std::string name;
    glm::vec3 origin;
    int alive;
  };

  std::size_t capacity_;
  std::vector<Particle> particles_;
  std::vector<Started> started_;
  std::uint32_t nextSerial_ = 0;
  std::uint64_t state_ = 0;
  std::uint32_t seededWith_ = 0;
  bool seeded_ = false;
};

}  // namespace platform
