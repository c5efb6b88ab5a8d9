#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/BoxFace.h"
#include "platform/physics/bullet/Pose.h"

namespace platform::detail {

/// Maps points from one frame into another, in double precision, so that two pieces far from the
/// origin still meet exactly.
struct FrameChange {
  glm::dquat rotation{1, 0, 0, 0};
  glm::dvec3 offset{0};

  FrameChange(const Pose& into, const Pose& from) {
    const glm::dquat inverse = glm::inverse(glm::dquat(into.rotation));
    rotation = inverse * glm::dquat(from.rotation);
    offset = inverse * (glm::dvec3(from.position) - glm::dvec3(into.position));
  }
  glm::vec3 Point(const glm::vec3& p) const { return glm::vec3(rotation * glm::dvec3(p) + offset); }
  BoxFace Face(const BoxFace& face) const {
    BoxFace moved = face;
    for (glm::vec3& corner : moved.corners) corner = Point(corner);
    moved.centre = Point(face.centre);
    moved.normal = glm::vec3(rotation * glm::dvec3(face.normal));
    moved.owner = -1;
    return moved;
  }
};

}  // namespace platform::detail
