/*
 * Registers a bender when it is enabled and removes it when disabled.
 */
#include "platform/render/WorldBender.h"

#include "platform/render/RenderRegistry.h"

namespace platform {

void WorldBender::OnEnable() { RenderRegistry::Join(*this); }
void WorldBender::OnDisable() { RenderRegistry::Leave(*this); }

}  // namespace platform
