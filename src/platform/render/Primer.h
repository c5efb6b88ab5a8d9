#pragma once

#include "platform/render/BatchList.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace platform {

/// What the passes draw when they prime their programs (`Renderer` does before its first frame): a
/// small triangle in the middle of the screen through identity matrices, and a small mipmapped
/// texture of the kind the world's textures are.
struct Primer {
  static const MeshRef& Triangle();
  static const TextureRef& Texture();
  /// An instance placed by the identity.
  static DrawInstance Identity();
};

}  // namespace platform
