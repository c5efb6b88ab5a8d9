#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace platform {

/// The world's Euler convention: angles in degrees, applied z first, then x, then y
/// (q = qy · qx · qz). The world is left-handed (x right, y up, z forward); rotating +z by
/// (90, 0, 0) gives −y.
glm::quat EulerToQuaternion(const glm::vec3& degrees);

/// The inverse of `EulerToQuaternion`, each angle read back in [0, 360). At the poles (x = ±90)
/// z is reported as 0 and the whole turn about the vertical goes to y.
glm::vec3 QuaternionToEuler(const glm::quat& rotation);

/// An angle in degrees brought into [0, 360).
float WrapDegrees(float degrees);

/// `std::fmod(degrees, 360.0f)`, bit for bit (the sign of the angle kept, so (−360, 360)), in a
/// few steps where the library's remainder loops over the exponent: spinning things ask every frame.
float TurnRemainder(float degrees);

/// Rotation whose forward (+z) points along `forward` and whose up leans toward `up`. A forward of
/// zero length gives the identity; a forward parallel to `up` picks another up.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});

}  // namespace platform
