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
  /// A round-topped arch standing on the x-y plane, its opening along z: two pillars and the
  /// half-ring over them, a tenth of the width thick.
  static const platform::MeshRef& Arch();
  /// A flat ring in the x-z plane (outer radius 0.5, inner 0.4), seen from both sides.
  static const platform::MeshRef& Ring();
  /// A square tower narrowing a little upward, with a ledge and a pointed roof.
  static const platform::MeshRef& Tower();
};

}  // namespace rollway
