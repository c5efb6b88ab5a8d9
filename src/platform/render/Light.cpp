/*
 * Ties a light's enabled state to its place in the `RenderRegistry` and derives its unit direction
 * from its object's transform.
 */
#include "platform/render/Light.h"

#include <glm/geometric.hpp>

#include "platform/core/Transform.h"
#include "platform/render/RenderRegistry.h"

namespace platform {

glm::vec3 Light::Direction() const { return glm::normalize(GetTransform().Forward()); }

void Light::OnEnable() { RenderRegistry::Join(*this); }
void Light::OnDisable() { RenderRegistry::Leave(*this); }

}  // namespace platform
