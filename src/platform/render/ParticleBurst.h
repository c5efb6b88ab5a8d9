#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>

namespace platform {

/// How one burst of particles starts, moves and fades: the definition a `ParticleSystem` emits from.
/// Each particle starts somewhere within `radius` of the place emitted at, flies off in a direction
/// within `spread` of `direction`, slows by `drag` and falls by `gravity`, and fades from `color` to
/// `endColor` and from `size` to `endSize` over its life.
struct ParticleBurst {
  /// What the burst is to whoever lists the live ones (the console's `effects`).
  std::string name = "burst";
  int count = 12;
  /// Seconds a particle lives; each lives between (1 − `lifetimeJitter`) and 1 times as long.
  float lifetime = 0.6f;
  float lifetimeJitter = 0.3f;
  /// Units per second at the start; each starts between (1 − `speedJitter`) and 1 times as fast.
  float speed = 3;
  float speedJitter = 0.5f;
  /// The mean direction (need not be of unit length) and how far from it a particle may fly off: 0
  /// along it only, 1 any way at all.
  glm::vec3 direction{0, 1, 0};
  float spread = 1;
  /// Particles start anywhere in a ball this wide round the place emitted at.
  float radius = 0;
  /// Acceleration, units per second squared.
  glm::vec3 gravity{0, 0, 0};
  /// The share of its speed a particle loses per second (0 keeps it).
  float drag = 0;
  /// Across, in world units, at the start and at the end of a particle's life.
  float size = 0.3f;
  float endSize = 0;
  glm::vec4 color{1, 1, 1, 1};
  glm::vec4 endColor{1, 1, 1, 0};
  /// A streak instead of a dot: the particle is drawn as long as the way it covers in this many
  /// seconds, along its motion.
  float stretch = 0;
  /// Its light added to what is behind it (a glow) instead of laid over it.
  bool additive = true;
};

}  // namespace platform
