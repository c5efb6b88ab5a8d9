#pragma once

#include "platform/render/Mesh.h"

namespace rollway {

/// The game's meshes, generated once per process and shared. Every mesh is centred on its origin
/// and one unit across (the box a unit cube, the sphere a unit diameter), so scale sizes it.
class MeshFactory {
 public:
  MeshFactory() = delete;
  static const platform::MeshRef& Box();
  static const platform::MeshRef& Sphere();
  /// A square in the x-y plane facing −z (toward a camera behind it).
  static const platform::MeshRef& Quad();
  /// An eight-faced gem.
  static const platform::MeshRef& Gem();
};

}  // namespace rollway
