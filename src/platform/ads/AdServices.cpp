/*
 * Looks the ad services up by type among the engine's systems.
 */
#include "platform/ads/AdServices.h"

#include "platform/core/Engine.h"

namespace platform {

AdServices* AdServices::Of(const Engine& engine) { return engine.GetSystem<AdServices>(); }

}  // namespace platform
