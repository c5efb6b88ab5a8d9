/*
 * Overwrites the world rotation every frame, discarding turns inherited from a parent.
 */
#include "hazards/KeepUpright.h"

#include "platform/core/Transform.h"

namespace rollway {

void KeepUpright::OnFrame() { GetTransform().SetRotation(glm::quat(1, 0, 0, 0)); }

}  // namespace rollway
