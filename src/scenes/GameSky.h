#pragma once

#include "platform/core/GameObject.h"
#include "platform/render/Sky.h"

namespace rollway {

/// The game's sky: a deep blue over a pale haze, a low sun ahead to the left, and a floor of clouds
/// far below the path, drifting.
struct GameSky {
  /// Adds the sky to `object` (the camera's) and returns it.
  static platform::Sky& Add(platform::GameObject& object);
};

}  // namespace rollway
