#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Transform.h"

namespace platform::detail {

/// A rigid pose: position and rotation.
struct Pose {
  glm::vec3 position{0};
  glm::quat rotation{1, 0, 0, 0};

  Pose operator*(const Pose& local) const {
    return {position + rotation * local.position, rotation * local.rotation};
  }
  Pose Inverse() const {
    const glm::quat inverse = glm::inverse(rotation);
    return {inverse * -position, inverse};
  }
  bool operator==(const Pose&) const = default;
};

inline Pose WorldPose(const Transform& transform) { return {transform.Position(), transform.Rotation()}; }

/// A point in `t`'s local space, in the unscaled frame of its ancestor (or itself) `frame`. Built from
/// local poses only, so it stays exact however far the frame is from the origin.
glm::vec3 PointInFrame(const Transform& t, glm::vec3 point, const Transform& frame);

/// `t`'s rotation relative to its ancestor (or itself) `frame`.
glm::quat RotationInFrame(const Transform& t, const Transform& frame);

}  // namespace platform::detail
