#pragma once

#include <cstdint>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/OriginShift.h"

namespace rollway {

/// A box that shuttles along one axis between `posPointA` and `posPointB`, in its parent's space
/// (`Self`) or in the world. It starts at a random coordinate in [`randomAxisMin`, `randomAxisMax`];
/// the other two coordinates are held at their start values. End points given the wrong way round
/// are logged once and the box stays put.
class MovingBoxTrap : public platform::Component, public platform::OriginShiftListener {
 public:
  enum class AXIS : std::int32_t { X = 0, Y = 1, Z = 2 };
  enum class Space : std::int32_t { World = 0, Self = 1 };

  float posPointA = 1;
  float posPointB = 4;
  float randomAxisMin = 0;
  float randomAxisMax = 0;
  /// Moving towards A (decreasing) rather than towards B.
  bool move2A = false;
  float movingSpeed = 3;
  AXIS axis = AXIS::Z;
  Space space = Space::Self;

  /// In the world's space, its place and end points move with the world.
  void OnOriginShift(const glm::vec3& offset) override;

  static void Describe(platform::ClassBuilder<MovingBoxTrap>& c);

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  void Write();

  glm::vec3 oriPos{0};
};

}  // namespace rollway
