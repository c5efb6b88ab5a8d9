/*
 * Turns the object's forward axis into the unit vector its light follows.
 */
#include "platform/render/Light.h"

#include <glm/geometric.hpp>

#include "platform/core/Transform.h"

namespace platform {

glm::vec3 Light::Direction() const { return glm::normalize(GetTransform().Forward()); }

}  // namespace platform
