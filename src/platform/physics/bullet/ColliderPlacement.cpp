/*
 * Turns collider components into Bullet geometry and keeps it matching them. Added colliders wait
 * in a queue until Sync places them as an object of their own, a child shape of a body, or part of
 * a merged static surface. Placement records the fields, scale and hierarchy version it used, and
 * later syncs compare against these to find what changed. A small change is applied in place; one
 * that alters the shape or the home takes the collider out and queues it again. Records are shared
 * with the body and surface code by slot number, so a change here often just marks a body or
 * surface for rebuilding.
 */
#include "platform/physics/bullet/ColliderPlacement.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/common.hpp>

#include "platform/core/ComponentCast.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/bullet/CollisionGroups.h"
#include "platform/physics/bullet/Conversions.h"

namespace platform::detail {
namespace {

// Least half extent of a box and least radius of a sphere, so a zero size or scale still gives a
// shape with some volume.
constexpr float kMinExtent = 1e-4f;

// Reads only the built fields of the record, so those must be filled in first. Signs are dropped:
// a box of size (2, -4, 1) at scale (1, 1, 3) gets half extents (1, 2, 1.5) and an inner radius of
// 1.
std::unique_ptr<btCollisionShape> MakeShape(ColliderRecord& r) {
  if (r.kind == ShapeKind::Box) {
    const glm::vec3 half = glm::max(glm::abs(r.builtSize * r.builtScale) * 0.5f, glm::vec3(kMinExtent));
    r.innerRadius = std::min({half.x, half.y, half.z});
    return std::make_unique<btBoxShape>(ToBullet(half));
  }
  // A sphere can't be stretched, so the largest axis of the scale counts: radius 0.5 at scale (1,
  // 2, -3) gives 1.5.
  const glm::vec3 scale = glm::abs(r.builtScale);
  r.innerRadius = std::max(std::fabs(r.builtSize.x) * std::max({scale.x, scale.y, scale.z}), kMinExtent);
  return std::make_unique<btSphereShape>(r.innerRadius);
}

// Static boxes are merged with their siblings, in their parent's frame (a box without a parent makes a
// surface of its own). The boxes of a piece copied from a template are then one surface whose mesh, in
// that frame, is the same for every copy.
Transform& SurfaceFrame(Transform& box) { return box.Parent() != nullptr ? *box.Parent() : box; }

// The pose carries no scale; MakeShape has already worked that into the shape's size.
Pose ColliderWorldPose(const Collider& c) {
  const Transform& t = c.GetTransform();
  return {t.TransformPoint(c.center), t.Rotation()};
}

// Bits 0, 1 and 2 of the index choose the side on x, y and z. Corner 5 has bits 0 and 2 set, so a
// box of size (2, 4, 6) has it at center + (1, -2, 3).
std::array<glm::vec3, 8> CornersInFrame(const BoxCollider& box, const Transform& frame) {
  std::array<glm::vec3, 8> corners;
  for (std::size_t i = 0; i < 8; ++i) {
    const glm::vec3 side((i & 1) != 0 ? 0.5f : -0.5f, (i & 2) != 0 ? 0.5f : -0.5f,
                         (i & 4) != 0 ? 0.5f : -0.5f);
    corners[i] = PointInFrame(box.GetTransform(), box.center + box.size * side, frame);
  }
  return corners;
}

// Bit for bit, as a few integer compares: asked of every collider at every sync. (A float compare would
// also find a NaN in a field edited again at every sync.)
bool Differ(const glm::vec3& a, const glm::vec3& b) { return std::memcmp(&a, &b, sizeof a) != 0; }
// By bits, 0 and -0 differ. That costs one needless placement, after which the stored bits match
// again.
bool Differ(float a, float b) { return std::memcmp(&a, &b, sizeof a) != 0; }

// Whether the collider's fields differ from those its shape was built from. Asked of every collider at
// every sync, so without branches but the shape's, and inlined into that loop.
[[gnu::always_inline]] inline bool FieldsDiffer(const Collider& c, ShapeKind kind, bool trigger,
                                                const glm::vec3& center, const glm::vec3& size) {
  // A sphere's radius is kept in the x of the built size, so both kinds share one field. The casts
  // rely on the kind having been found by dynamic_cast in Add.
  const bool shape = kind == ShapeKind::Box ? Differ(static_cast<const BoxCollider&>(c).size, size)
                                            : Differ(static_cast<const SphereCollider&>(c).radius, size.x);
  return (c.isTrigger != trigger) | Differ(c.center, center) | shape;
}

// The broadphase group of a collider that is an object of its own: a trigger pairs with more when it
// travels with a body.
int GroupOf(const ColliderRecord& r) {
  if (!r.trigger) return kStaticGroup;
  return r.body >= 0 ? kBodyTriggerGroup : kFreeTriggerGroup;
}

}  // namespace

// Asks the record rather than the packed copy, for a slot that may have come due only because its
// transform moved.
bool EditedSinceBuilt(const ColliderRecord& r) {
  return FieldsDiffer(*r.component, r.kind, r.trigger, r.builtCenter, r.builtSize);
}

bool ColliderPlacement::Edited(const BuiltFields& built) {
  return FieldsDiffer(*built.component, built.kind, built.trigger, built.center, built.size);
}

// Copies the built fields, so it must run after they are recorded. The record keeps its index into
// the packed list, which lets Unwatch find the entry without a search.
void ColliderPlacement::Watch(int slot) {
  ColliderRecord& r = records_.ColliderAt(slot);
  r.editWatch = static_cast<int>(built_.size());
  built_.push_back({r.component, r.builtCenter, r.builtSize, slot, r.kind, r.trigger});
  moved_.Watch(r.component->GetTransform());
}

// Fills the gap with the last entry to keep the list packed. Taking out index 1 of four moves
// entry 3 to index 1, and that entry's record must then be told its new index. The component must
// still be set here, as its transform is needed to stop watching.
void ColliderPlacement::Unwatch(int slot) {
  ColliderRecord& r = records_.ColliderAt(slot);
  const auto index = static_cast<std::size_t>(r.editWatch);
  if (index != built_.size() - 1) {
    built_[index] = built_.back();
    records_.ColliderAt(built_[index].slot).editWatch = static_cast<int>(index);
  }
  built_.pop_back();
  r.editWatch = -1;
  moved_.Unwatch(r.component->GetTransform());
}

void ColliderPlacement::Add(Collider& c) {
  // A collider that already has a slot is left alone, so adding it twice does no harm.
  if (c.slot_ >= 0) return;
  ShapeKind kind;
  if (dynamic_cast<BoxCollider*>(&c) != nullptr) {
    kind = ShapeKind::Box;
  } else if (dynamic_cast<SphereCollider*>(&c) != nullptr) {
    kind = ShapeKind::Sphere;
  } else {
    Log::Error(
        fmt::format("{} on \"{}\" is a collider of no known shape", c.Class().Name(), c.Owner().Path()));
    // The slot stays negative, so a later Remove of this collider does nothing.
    return;
  }
  const int slot = WorldRecords::NewSlot(records_.colliders, records_.freeColliders);
  ColliderRecord& r = records_.ColliderAt(slot);
  r.component = &c;
  r.kind = kind;
  r.place = Place::Pending;
  c.slot_ = slot;
  records_.pending.push_back(slot);
}

void ColliderPlacement::Remove(Collider& c) {
  const int slot = c.slot_;
  if (slot < 0) return;
  // Must come before the component is cleared, because taking the collider out still reads its
  // transform.
  Unplace(slot);
  ColliderRecord& r = records_.ColliderAt(slot);
  r.component = nullptr;
  r.place = Place::Free;
  // A slot number remembered together with the old generation no longer matches once the slot is
  // reused.
  ++r.generation;
  c.slot_ = -1;
  // The slot may still stand in the pending queue. Sync passes over it while it has no component,
  // and if it is reused and queued twice, the second visit finds it already placed.
  records_.freeColliders.push_back(slot);
}

Pose ColliderPlacement::PoseInBody(const Collider& c, int body) const {
  const Transform& t = c.GetTransform();
  const Transform& frame = records_.BodyAt(body).component->GetTransform();
  return {PointInFrame(t, c.center, frame), RotationInFrame(t, frame)};
}

// Records what the shape is built from, then picks the home. Triggers and static spheres become
// objects of their own, solid colliders under a body join its shape, and static boxes join a
// surface.
void ColliderPlacement::PlaceCollider(int slot) {
  ColliderRecord& r = records_.ColliderAt(slot);
  Collider& c = *r.component;
  Transform& t = c.GetTransform();
  r.trigger = c.isTrigger;
  r.builtCenter = c.center;
  r.builtSize = r.kind == ShapeKind::Box ? static_cast<const BoxCollider&>(c).size
                                         : glm::vec3(static_cast<const SphereCollider&>(c).radius, 0, 0);
  r.builtScale = t.LossyScale();
  r.seenVersion = t.HierarchyVersion();
  r.transform = &t;
  Watch(slot);
  const int body = bodies_.BodyOf(t);
  if (r.trigger || (body < 0 && r.kind == ShapeKind::Sphere)) {
    // A trigger under a body remains its own object; the body is noted because it decides the
    // broadphase group.
    r.body = r.trigger ? body : -1;
    PlaceOwn(slot);
  } else if (body >= 0) {
    r.shape = MakeShape(r);
    r.framePose = PoseInBody(c, body);
    r.body = body;
    r.place = Place::Body;
    BodyRecord& b = records_.BodyAt(body);
    b.colliders.push_back(slot);
    // Only marks the body, so several colliders joining it in one sync need just one rebuild.
    b.shapeDirty = true;
  } else {
    Transform& frame = SurfaceFrame(t);
    const int surface = surfaces_.SurfaceFor(frame);
    ColliderRecord& placed = records_.ColliderAt(slot);
    // Corners are held in the surface's frame, so moving the whole piece leaves them as they are.
    placed.corners = CornersInFrame(static_cast<const BoxCollider&>(c), frame);
    placed.surface = surface;
    placed.place = Place::Surface;
    SurfaceRecord& s = records_.SurfaceAt(surface);
    s.members.push_back(slot);
    surfaces_.GeometryChanged(s);
  }
}

void ColliderPlacement::PlaceOwn(int slot) {
  ColliderRecord& r = records_.ColliderAt(slot);
  r.shape = MakeShape(r);
  r.object = std::make_unique<btCollisionObject>();
  btCollisionObject& object = *r.object;
  object.setCollisionShape(r.shape.get());
  object.setUserIndex(slot);
  object.setUserIndex2(kColliderRole);
  if (r.trigger) {
    // Triggers report overlaps without pushing anything. They may travel, so they are kinematic
    // and are kept from falling asleep.
    object.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                             btCollisionObject::CF_KINEMATIC_OBJECT);
    object.forceActivationState(DISABLE_DEACTIVATION);
  }
  const btTransform pose = ToBullet(ColliderWorldPose(*r.component));
  object.setWorldTransform(pose);
  // Both transforms are set alike, so Bullet sees no motion in the object's arrival.
  object.setInterpolationWorldTransform(pose);
  const int group = GroupOf(r);
  bullet_.world.addCollisionObject(&object, group, MaskOf(group));
  r.place = Place::Own;
}

// Undoes a placement of whichever kind and leaves the record pending, without queuing it: Replace
// does that, while Remove frees the slot. A collider that was never placed passes through
// unharmed.
void ColliderPlacement::Unplace(int slot) {
  ColliderRecord& r = records_.ColliderAt(slot);
  if (r.editWatch >= 0) Unwatch(slot);
  switch (r.place) {
    case Place::Own:
      // Before the removal, since waking goes through the contact manifolds that removal drops. A
      // trigger holds nothing up, so it wakes nothing.
      if (!r.trigger) bullet_.WakeTouching(r.object.get());
      bullet_.world.removeCollisionObject(r.object.get());
      // The object points at the shape, so it goes first, and only once the world has let go of
      // it.
      r.object.reset();
      r.shape.reset();
      break;
    case Place::Body: {
      const int body = r.body;
      // Off the list first, so that the rebuild leaves this child out; its shape is freed only
      // afterwards.
      std::erase(records_.BodyAt(body).colliders, slot);
      // At once, so the body's shape never holds a freed child.
      bodies_.Rebuild(body);
      records_.ColliderAt(slot).shape.reset();
      break;
    }
    case Place::Surface: {
      const int surface = r.surface;
      SurfaceRecord& s = records_.SurfaceAt(surface);
      // Rays and contacts ignore its triangles until the mesh is rebuilt at the next sync.
      std::replace(s.triangleOwner.begin(), s.triangleOwner.end(), slot, -1);
      std::erase(s.members, slot);
      surfaces_.GeometryChanged(s);
      if (s.members.empty()) surfaces_.Destroy(surface);
      break;
    }
    case Place::Free:
    case Place::Pending:
      break;
  }
  ColliderRecord& after = records_.ColliderAt(slot);
  after.place = Place::Pending;
  after.body = -1;
  after.surface = -1;
}

void ColliderPlacement::Replace(int slot) {
  Unplace(slot);
  records_.pending.push_back(slot);
}

bool ColliderPlacement::Rehome(int slot) {
  ColliderRecord& r = records_.ColliderAt(slot);
  const Transform& t = r.component->GetTransform();
  const int body = bodies_.BodyOf(t);
  if (r.trigger) {
    // Noted even if nothing else changes: going from body 2 to body 5 keeps the same group, so the
    // object stays in the world.
    r.body = body;
    // Gaining or losing a body changes what the trigger pairs with.
    if (r.object->getBroadphaseHandle()->m_collisionFilterGroup == GroupOf(r)) return false;
    Replace(slot);
    return true;
  }
  bool home;
  if (body >= 0) {
    home = r.place == Place::Body && r.body == body;
  } else if (r.kind == ShapeKind::Box) {
    home = r.place == Place::Surface &&
           records_.SurfaceAt(r.surface).rootTransform == &SurfaceFrame(r.component->GetTransform());
  } else {
    home = r.place == Place::Own;
  }
  if (home) return false;
  Replace(slot);
  return true;
}

void ColliderPlacement::SyncOne(int slot, bool hierarchyChanged) {
  ColliderRecord& r = records_.ColliderAt(slot);
  // An edit needs a new shape or a new home, and placing the collider again covers both, along
  // with any move.
  if (EditedSinceBuilt(r)) {
    Replace(slot);
    return;
  }
  const Transform& t = *r.transform;
  r.seenVersion = t.HierarchyVersion();
  // Moved, in the same place in the hierarchy: still where it belongs.
  if (hierarchyChanged && Rehome(slot)) return;
  // Shapes are built with the scale worked in, so a new scale can't be met by moving the old
  // shape.
  if (t.LossyScale() != r.builtScale) {
    Replace(slot);
    return;
  }
  switch (r.place) {
    case Place::Own: {
      if (!r.trigger) bullet_.WakeTouching(r.object.get());
      const btTransform pose = ToBullet(ColliderWorldPose(*r.component));
      r.object->setWorldTransform(pose);
      r.object->setInterpolationWorldTransform(pose);
      // The world is set not to refresh static bounds by itself, so without this a moved sphere
      // would still be looked for at its old place.
      bullet_.world.updateSingleAabb(r.object.get());
      break;
    }
    case Place::Body: {
      const Pose pose = PoseInBody(*r.component, r.body);
      // A collider also comes here when only an ancestor moved. If its pose within the body is the
      // same, the body's shape needs no work.
      if (pose != r.framePose) {
        r.framePose = pose;
        records_.BodyAt(r.body).shapeDirty = true;
      }
      break;
    }
    case Place::Surface: {
      SurfaceRecord& s = records_.SurfaceAt(r.surface);
      const auto corners = CornersInFrame(static_cast<const BoxCollider&>(*r.component), *s.rootTransform);
      if (corners != r.corners) {
        r.corners = corners;
        surfaces_.GeometryChanged(s);
      }
      break;
    }
    case Place::Free:
    case Place::Pending:
      break;
  }
}

// Accepting the new version keeps the next sync from treating the shift as a move. An offset of
// (100, 0, 0) carries own objects by (-100, 0, 0) without waking what touches them.
void ColliderPlacement::Shift(const glm::vec3& offset) {
  for (const BuiltFields& built : built_) {
    ColliderRecord& r = records_.ColliderAt(built.slot);
    const std::uint64_t version = r.transform->HierarchyVersion();
    if (version == r.seenVersion) continue;  // not part of what moved
    r.seenVersion = version;
    if (r.place == Place::Own) bullet_.Translate(*r.object, ToBullet(-offset));
  }
}

void ColliderPlacement::Sync() {
  std::vector<ColliderRecord>& colliders = records_.colliders;
  // A parent destroyed while boxes of its surface live on in another tree: they find their new surface.
  for (std::size_t i = 0; i < records_.surfaces.size(); ++i) {
    if (!records_.surfaces[i].live || records_.surfaces[i].root) continue;
    // A copy, because Replace erases from the surface's own list and destroys the surface when the
    // last member leaves.
    const std::vector<int> members = records_.surfaces[i].members;
    for (int member : members) Replace(member);
  }
  // Any placed collider may now have another nearest body, so all are checked. Those taken out are
  // no longer watched and so can't come due below; they go straight to the pending queue.
  if (std::exchange(records_.ownershipDirty, false)) {
    for (std::size_t i = 0; i < colliders.size(); ++i) {
      const Place place = colliders[i].place;
      if (place != Place::Free && place != Place::Pending) Rehome(static_cast<int>(i));
    }
  }
  const bool hierarchyChanged = Transform::ParentChanges() != seenParentChanges_;
  seenParentChanges_ = Transform::ParentChanges();
  // Most colliders stay as they were from one step to the next: a look at their fields, and at the
  // colliders on the transforms that moved.
  due_.clear();
  for (const BuiltFields& built : built_) {
    if (Edited(built)) due_.push_back(built.slot);
  }
  for (const Transform* t : moved_.Take()) {
    if (t == nullptr) continue;
    for (const auto& component : t->Owner().Components()) {
      const Collider* c = ComponentCast<Collider>(*component);
      if (c == nullptr || c->slot_ < 0 || static_cast<std::size_t>(c->slot_) >= colliders.size()) continue;
      const ColliderRecord& r = records_.ColliderAt(c->slot_);
      // Skips colliders just taken out, and those whose version was already accepted, as after a
      // shift.
      if (r.component == c && r.editWatch >= 0 && t->HierarchyVersion() != r.seenVersion) {
        due_.push_back(c->slot_);
      }
    }
  }
  // In slot order, as colliders waiting for placement are then placed.
  std::sort(due_.begin(), due_.end());
  // A collider both edited and moved is listed twice; a second pass would queue it again after it
  // had been taken out.
  due_.erase(std::unique(due_.begin(), due_.end()), due_.end());
  for (int slot : due_) SyncOne(slot, hierarchyChanged);
  std::vector<int>& pending = records_.pending;
  // Runs last, so colliders taken out earlier in this sync are placed again before it ends.
  for (std::size_t i = 0; i < pending.size(); ++i) {
    const int slot = pending[i];
    if (records_.ColliderAt(slot).place == Place::Pending && records_.ColliderAt(slot).component != nullptr) {
      PlaceCollider(slot);
    }
  }
  pending.clear();
}

}  // namespace platform::detail
