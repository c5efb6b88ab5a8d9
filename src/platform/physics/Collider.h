#pragma once

#include <glm/vec3.hpp>

#include "platform/core/ClassRegistry.h"
#include "platform/core/Component.h"

namespace platform {

class PhysicsWorld;
class RigidBody;
namespace detail {
class ColliderPlacement;
}

/// The base of the collider components (`BoxCollider`, `SphereCollider`).
///
/// A solid collider belongs to the nearest enabled `RigidBody` on its object or up its ancestors and
/// moves with it; without one it is static. Static box colliders that share a parent object are merged
/// into one smooth surface (see `PhysicsWorld`), so they are meant to stay put: moving or editing one
/// rebuilds its surface. Things that move should carry a (kinematic) `RigidBody`.
///
/// A trigger (`isTrigger`) never pushes anything: it is a collision object of its own that follows its
/// transform and reports, through `OnTriggerBegin` on the components of its object, every collider
/// that starts to overlap it (except those of the body it is attached to) where a body takes part: a
/// trigger without a body meets the colliders of bodies and the triggers that travel with them; one
/// that travels with a body (kinematic or dynamic) also meets static colliders and body-less triggers.
/// Two things without a body never meet, however game code moves them: give a trigger that must find
/// static colliders (a sweep that clears what was passed) a kinematic `RigidBody`.
///
/// A collider enters the physics world when it is enabled and leaves at once when it is disabled, its
/// object deactivated or destroyed. Edits of `isTrigger`, `center` and the size take effect at the
/// next physics step or ray cast.
class Collider : public Component {
 public:
  /// Reports overlaps instead of colliding.
  bool isTrigger = false;
  /// Offset of the shape's centre from the object's origin, in the object's local (scaled) space.
  glm::vec3 center{0};

  /// The nearest enabled, active `RigidBody` on this object or its ancestors (the one a solid collider
  /// belongs to, or the one a trigger travels with), or null.
  RigidBody* AttachedBody() const;

 protected:
  Collider() = default;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// Registers the fields every collider shares; called from the concrete classes' `Describe`.
  template <class T>
  static void DescribeCommon(ClassBuilder<T>& c) {
    c.template Field<bool>("isTrigger", &Collider::isTrigger)
        .template Field<glm::vec3>("center", &Collider::center);
  }

 private:
  friend class PhysicsWorld;
  friend class detail::ColliderPlacement;

  PhysicsWorld* world_ = nullptr;
  int slot_ = -1;  // the world's record of this collider, while registered
};

}  // namespace platform
