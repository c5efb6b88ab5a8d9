/*
 * Converts vectors, rotations and poses between glm and Bullet, by value and without any change of
 * axes or units.
 */
#pragma once

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/bullet/Pose.h"

static_assert(sizeof(btScalar) == sizeof(float),
              "the surfaces hand float vertices to Bullet: link the float build");

namespace platform::detail {

inline btVector3 ToBullet(const glm::vec3& v) { return {v.x, v.y, v.z}; }
// Bullet's constructor takes w last and glm's takes it first, so the components are reordered here
// and in the reverse conversion; passing them straight through would give a different rotation.
inline btQuaternion ToBullet(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform ToBullet(const Pose& pose) {
  return btTransform(ToBullet(pose.rotation), ToBullet(pose.position));
}
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline Pose ToPose(const btTransform& transform) {
  return {ToGlm(transform.getOrigin()), ToGlm(transform.getRotation())};
}

}  // namespace platform::detail
