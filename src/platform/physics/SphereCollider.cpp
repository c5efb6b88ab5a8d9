/*
 * Registers the sphere's `radius` after the fields that all colliders share.
 */
#include "platform/physics/SphereCollider.h"

namespace platform {

void SphereCollider::Describe(ClassBuilder<SphereCollider>& c) {
  DescribeCommon(c);
  c.Field("radius", &SphereCollider::radius);
}

}  // namespace platform
