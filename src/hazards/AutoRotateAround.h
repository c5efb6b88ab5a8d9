#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"

namespace rollway {

/// Spins its object about one of its local Euler axes at `speed` degrees per second (spinning bars,
/// diamonds).
class AutoRotateAround : public platform::Component {
 public:
  enum class AXIS : std::int32_t { X = 0, Y = 1, Z = 2 };

  float speed = 100;
  AXIS axis = AXIS::Y;

  static void Describe(platform::ClassBuilder<AutoRotateAround>& c);

 protected:
  void OnFrame() override;

 private:
  float alpha = 0;
  glm::quat written{0, 0, 0, 0};  // no rotation is all zeros: the first frame reads the angles
  glm::vec3 writtenEuler{0};
};

}  // namespace rollway
