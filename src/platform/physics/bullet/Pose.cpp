/*
 * Folds local poses from a transform up to its ancestor; `frame` must be on that chain, as nothing
 * else ends the loops.
 */
#include "platform/physics/bullet/Pose.h"

namespace platform::detail {

glm::vec3 PointInFrame(const Transform& t, glm::vec3 point, const Transform& frame) {
  for (const Transform* at = &t; at != &frame; at = at->Parent()) {
    point = at->LocalPosition() + at->LocalRotation() * (at->LocalScale() * point);
  }
  // The walk stops short of `frame`, so its scale is still to apply.
  return frame.LossyScale() * point;
}

glm::quat RotationInFrame(const Transform& t, const Transform& frame) {
  glm::quat rotation(1, 0, 0, 0);
  for (const Transform* at = &t; at != &frame; at = at->Parent()) rotation = at->LocalRotation() * rotation;
  return rotation;
}

}  // namespace platform::detail
