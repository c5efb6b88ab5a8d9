#include "platform/physics/bullet/InternalEdges.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <btBulletCollisionCommon.h>

namespace platform::detail {

void ConfigureEdges(btTriangleInfoMap& edges) {
  edges.m_equalVertexThreshold = kWeldTolerance * kWeldTolerance;
}

bool SmoothSurfaceContact(btManifoldPoint& point, const btCollisionObjectWrapper* other, int, int,
                          const btCollisionObjectWrapper* triangle, int trianglePart, int triangleIndex) {
  // In convex-against-mesh manifolds the mesh is always the second object.
  if (triangle->getCollisionShape()->getShapeType() != TRIANGLE_SHAPE_PROXYTYPE ||
      triangle->getCollisionObject()->getCollisionShape()->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) {
    return false;
  }
  const btVector3 normalBefore = point.m_normalWorldOnB;
  const btVector3 surfacePoint = point.m_positionWorldOnB;
  btAdjustInternalEdgeContacts(point, triangle, other, trianglePart, triangleIndex);
  if (point.m_normalWorldOnB == normalBefore ||
      other->getCollisionShape()->getShapeType() != SPHERE_SHAPE_PROXYTYPE) {
    return false;
  }
  // The adjustment turns the normal but leaves the point where the sphere met the edge, ahead of its
  // lowest point. There a rolling sphere's surface moves down into the floor, so the solver would push
  // it up at every seam. Put the point where the turned normal meets the sphere instead.
  const auto* sphere = static_cast<const btSphereShape*>(other->getCollisionShape());
  const btVector3 centre = other->getWorldTransform().getOrigin();
  const btVector3 normal = point.m_normalWorldOnB;
  const btScalar distance = normal.dot(centre - surfacePoint) - sphere->getRadius();
  point.m_positionWorldOnA = centre - normal * sphere->getRadius();
  point.m_positionWorldOnB = point.m_positionWorldOnA - normal * distance;
  point.m_distance1 = distance;
  point.m_localPointA = other->getCollisionObject()->getWorldTransform().invXform(point.m_positionWorldOnA);
  point.m_localPointB =
      triangle->getCollisionObject()->getWorldTransform().invXform(point.m_positionWorldOnB);
  return false;
}

}  // namespace platform::detail
