#pragma once

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <vector>

#include "platform/physics/bullet/BodyRecord.h"
#include "platform/physics/bullet/ColliderRecord.h"
#include "platform/physics/bullet/CollisionGroups.h"
#include "platform/physics/bullet/SurfaceRecord.h"

namespace platform::detail {

/// The world's records of its colliders, bodies and merged surfaces, each kept in a slot that Bullet
/// objects name by their user index. Freed slots are reused; a collider's generation tells a reused
/// slot from the one a report was made for.
struct WorldRecords {
  std::vector<ColliderRecord> colliders;
  std::vector<int> freeColliders;
  std::vector<BodyRecord> bodies;
  std::vector<int> freeBodies;
  std::vector<SurfaceRecord> surfaces;
  std::vector<int> freeSurfaces;
  std::vector<int> pending;     // collider slots waiting to be placed
  bool ownershipDirty = false;  // a body came or went: colliders may belong elsewhere now

  bool Live(int slot, std::uint32_t generation) const {
    const ColliderRecord& r = colliders[static_cast<std::size_t>(slot)];
    return r.generation == generation && r.component != nullptr;
  }

  ColliderRecord& ColliderAt(int slot) { return colliders[static_cast<std::size_t>(slot)]; }
  const ColliderRecord& ColliderAt(int slot) const { return colliders[static_cast<std::size_t>(slot)]; }
  BodyRecord& BodyAt(int slot) { return bodies[static_cast<std::size_t>(slot)]; }
  const BodyRecord& BodyAt(int slot) const { return bodies[static_cast<std::size_t>(slot)]; }
  SurfaceRecord& SurfaceAt(int slot) { return surfaces[static_cast<std::size_t>(slot)]; }
  const SurfaceRecord& SurfaceAt(int slot) const { return surfaces[static_cast<std::size_t>(slot)]; }

  /// The collider a contact or ray hit on `object` belongs to: `index` is the compound child or the
  /// triangle; -1 when there is none (a triangle whose collider has left).
  int ColliderOf(const btCollisionObject* object, int index) const;

  /// A free slot in `records`, reused or new.
  template <class R>
  static int NewSlot(std::vector<R>& records, std::vector<int>& freeSlots) {
    if (!freeSlots.empty()) {
      const int slot = freeSlots.back();
      freeSlots.pop_back();
      return slot;
    }
    records.emplace_back();
    return static_cast<int>(records.size()) - 1;
  }
};

// Inline: it runs for both sides of every contact point after each step.
inline int WorldRecords::ColliderOf(const btCollisionObject* object, int index) const {
  const int id = object->getUserIndex();
  switch (object->getUserIndex2()) {
    case kColliderRole:
      return id;
    case kBodyRole: {
      const BodyRecord& b = BodyAt(id);
      if (b.colliders.empty()) return -1;
      if (!b.compound) return b.colliders.front();
      return index >= 0 && index < static_cast<int>(b.colliders.size())
                 ? b.colliders[static_cast<std::size_t>(index)]
                 : -1;
    }
    case kSurfaceRole: {
      const SurfaceRecord& s = SurfaceAt(id);
      return index >= 0 && index < static_cast<int>(s.triangleOwner.size())
                 ? s.triangleOwner[static_cast<std::size_t>(index)]
                 : -1;
    }
    default:
      return -1;
  }
}

}  // namespace platform::detail
