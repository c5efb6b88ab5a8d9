#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/core/ChangedTransforms.h"
#include "platform/physics/bullet/BodySync.h"
#include "platform/physics/bullet/BulletWorld.h"
#include "platform/physics/bullet/StaticSurfaces.h"
#include "platform/physics/bullet/WorldRecords.h"

namespace platform {
class Collider;
}

namespace platform::detail {

/// Places each collider where it belongs in the Bullet world: in the shape of the nearest body up its
/// ancestors, in its root's merged static surface (a static box), or as an object of its own (a
/// trigger, or a static sphere); and moves it when its hierarchy, transform or fields change.
class ColliderPlacement {
 public:
  ColliderPlacement(WorldRecords& records, BulletWorld& bullet, BodySync& bodies, StaticSurfaces& surfaces)
      : records_(records), bullet_(bullet), bodies_(bodies), surfaces_(surfaces) {}

  /// Queues the collider for placement at the next sync.
  void Add(Collider& c);
  /// Takes it out of the world at once and frees its record.
  void Remove(Collider& c);
  /// Brings every collider that was moved or edited up to date, then places those waiting.
  void Sync();
  /// The world moved by `-offset` since the last sync: the colliders that moved with it are where they
  /// were in their bodies and surfaces, and those that are objects of their own move along.
  void Shift(const glm::vec3& offset);

 private:
  /// What a placed collider's shape was built from, beside the component it watches: every sync compares
  /// these for every collider (fields are written by game code without telling anyone), so they sit
  /// packed together rather than among the rest of the records.
  struct BuiltFields {
    const Collider* component;
    glm::vec3 center;
    glm::vec3 size;  // a box's size; a sphere's radius in x
    int slot;
    ShapeKind kind;
    bool trigger;
  };
  static bool Edited(const BuiltFields& built);
  /// From placement until it is taken out: its fields and its transform are watched.
  void Watch(int slot);
  void Unwatch(int slot);

  void PlaceCollider(int slot);
  void PlaceOwn(int slot);
  /// Takes the collider out of the Bullet world; it waits for placement again (or is freed).
  void Unplace(int slot);
  void Replace(int slot);
  /// Whether the collider still lives where its place in the hierarchy says; if not it is taken out
  /// and queued for placement (true).
  bool Rehome(int slot);
  /// Brings a collider that was edited or moved up to date; `hierarchyChanged`: something was
  /// reparented since the last sync, so it may belong elsewhere now.
  void SyncOne(int slot, bool hierarchyChanged);
  Pose PoseInBody(const Collider& c, int body) const;

  WorldRecords& records_;
  BulletWorld& bullet_;
  BodySync& bodies_;
  StaticSurfaces& surfaces_;
  // `Transform::ParentChanges()` at the last sync: while it stands, nothing was reparented, so a
  // collider that only moved still belongs where it is placed.
  std::uint64_t seenParentChanges_ = 0;
  std::vector<BuiltFields> built_;
  // Watches the transform of every collider in `built_` (placed, from `Watch` to `Unwatch`): a sync
  // looks only at those that moved, or whose ancestors did, since the last one.
  ChangedTransforms moved_;
  std::vector<int> due_;  // the slots a sync brings up to date, in slot order
};

}  // namespace platform::detail
