#include "platform/core/Rotation.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

namespace platform {

glm::quat EulerToQuaternion(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

float TurnRemainder(float degrees) {
  // Below 2^40 the whole turns k fit a double exactly, and so do k·360 and the remainder (a multiple
  // of the angle's last bit, smaller than a turn): each step is exact. The quotient never rounds
  // across a whole number: a float next to a whole turn is farther from it than a double's rounding.
  if (!(std::fabs(degrees) < 0x1p40f)) return std::fmod(degrees, 360.0f);
  const double angle = degrees;
  const double rest = angle - std::trunc(angle / 360.0) * 360.0;
  // A remainder of zero has the sign of the angle.
  return rest == 0 ? std::copysign(0.0f, degrees) : static_cast<float>(rest);
}

float WrapDegrees(float degrees) {
  float wrapped = TurnRemainder(degrees);
  if (wrapped < 0) wrapped += 360.0f;
  // fmod of a tiny negative number plus 360 rounds to exactly 360 in float.
  if (wrapped >= 360.0f) wrapped -= 360.0f;
  return wrapped;
}

glm::vec3 QuaternionToEuler(const glm::quat& rotation) {
  // For R = Ry · Rx · Rz the entries used are R[1][2] = −sin x, R[0][2] = sin y cos x,
  // R[2][2] = cos y cos x, R[1][0] = cos x sin z, R[1][1] = cos x cos z (row, column).
  const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
  auto at = [&m](int row, int column) { return m[column][row]; };  // glm is column-major

  const float sinX = glm::clamp(-at(1, 2), -1.0f, 1.0f);
  float x = std::asin(sinX);
  float y = 0;
  float z = 0;
  if (std::abs(sinX) < 0.99999f) {
    y = std::atan2(at(0, 2), at(2, 2));
    z = std::atan2(at(1, 0), at(1, 1));
  } else {
    // Gimbal lock: only y + z (or y − z) is defined; put it all in y.
    y = std::atan2(-at(2, 0), at(0, 0));
  }
  return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
  const float length = glm::length(forward);
  if (length < 1e-6f) return glm::quat(1, 0, 0, 0);
  const glm::vec3 direction = forward / length;
  glm::vec3 upHint = up;
  if (glm::length(glm::cross(upHint, direction)) < 1e-6f) {
    upHint = std::abs(direction.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
  }
  // quatLookAtLH maps +z to the direction and keeps +y toward the up hint: our left-handed frame.
  return glm::quatLookAtLH(direction, upHint);
}

}  // namespace platform
