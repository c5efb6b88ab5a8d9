#pragma once

#include "platform/render/Mesh.h"

namespace rollway {

/// The game's meshes, generated once per process and shared. Every mesh is centred on its origin
/// and one unit across (the box a unit cube, the sphere a unit diameter), so scale sizes it.
class MeshFactory {
 public:
  MeshFactory() = delete;
  static const platform::MeshRef& Box();
  /// The box for something standing on a floor (an obstacle, a crate): its sides darken toward the
  /// foot, where they meet the floor (occlusion baked into the vertices' shades).
  static const platform::MeshRef& GroundedBox();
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
  /// A square tower narrowing a little upward, with a ledge and a pointed roof. Its body's texture
  /// coordinates run across each face once and up it through seven repeats (a facade texture of
  /// four storeys), darkening under the ledge; the ledge and the roof take one point of the texture.
  static const platform::MeshRef& Tower();
  /// A rough floating island in facets, a low hill on top and rock tapering to a point below (its
  /// hilltop at 0.5, its rim at 0.2, its point at −0.5); texture coordinates' v runs from the point
  /// (0) through the rim (0.5) to the hilltop (1).
  static const platform::MeshRef& Island();
};

}  // namespace rollway
