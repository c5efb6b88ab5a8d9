#pragma once

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Rotation.h"

namespace rollway {

/// The fixed world rotation of every path piece the spawner creates: the piece templates are laid
/// out for it (their floors descend gently once turned by it).
inline const glm::quat kPieceRotation = platform::EulerToQuaternion({-45, 0, 0});
/// The rotation of the two background buildings, which the building template is laid out for.
inline const glm::quat kBuildingRotation = platform::EulerToQuaternion({45, 0, 0});

}  // namespace rollway
