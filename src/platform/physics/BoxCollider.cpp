/*
 * Registers the box's `size` after the fields that all colliders share.
 */
#include "platform/physics/BoxCollider.h"

namespace platform {

void BoxCollider::Describe(ClassBuilder<BoxCollider>& c) {
  DescribeCommon(c);
  c.Field("size", &BoxCollider::size);
}

}  // namespace platform
