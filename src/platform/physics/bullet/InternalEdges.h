#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <BulletCollision/NarrowPhaseCollision/btManifoldPoint.h>

namespace platform::detail {

// Corners closer than this are one corner when boxes are merged. A millimetre keeps seams closed well
// away from the origin, where float positions lose digits.
constexpr float kWeldTolerance = 1e-3f;

/// Sets up an internal-edge map for meshes welded with `kWeldTolerance`.
void ConfigureEdges(btTriangleInfoMap& edges);

/// Bullet calls this for every new contact point on a surface mesh (they carry
/// CF_CUSTOM_MATERIAL_CALLBACK): it turns a contact on an edge inside the surface to the face's normal,
/// so that a ball rolls across the seams as over one flat floor. It is one process-wide function
/// pointer (`gContactAddedCallback`), the same for every world, and it changes nothing but the point.
bool SmoothSurfaceContact(btManifoldPoint& point, const btCollisionObjectWrapper* other, int, int,
                          const btCollisionObjectWrapper* triangle, int trianglePart, int triangleIndex);

}  // namespace platform::detail
