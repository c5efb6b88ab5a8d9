#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/physics/bullet/BulletWorld.h"
#include "platform/physics/bullet/WorldRecords.h"

namespace platform::detail {

/// Finds, after each step, the pairs of colliders that began to touch (by diffing the touching pairs
/// with the step before's), and hands them to the components of both sides: trigger begins when
/// either is a trigger, collision begins otherwise. Nothing is changed inside Bullet's callbacks.
class ContactEvents {
 public:
  ContactEvents(WorldRecords& records, BulletWorld& bullet);

  /// Bullet's narrowphase filter for this world: skips the pairs of a trigger and a static surface,
  /// which are tested as volumes instead.
  static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                           const btDispatcherInfo& info);

  /// Forgets the pairs of a collider that leaves, so that it begins anew if it comes back.
  void Forget(int slot);
  /// Diffs the touching pairs with the last step's and keeps the new ones to report.
  void Find();
  /// Reports the pairs found; hooks may change anything, and a collider that left takes its reports.
  void Dispatch();

 private:
  struct Candidate {
    std::uint64_t key;
    float distance;
    int low, high;
    bool touching;  // at a negative distance, or pushed on by the step's solver
    glm::vec3 point;
    glm::vec3 normal;  // pushes the low slot's collider away from the high one's
  };

  struct Begin {
    int low, high;
    std::uint32_t lowGeneration, highGeneration;
    glm::vec3 point;
    glm::vec3 normal;
    glm::vec3 relativeVelocity;  // of the low side relative to the high side
  };

  /// Adds a touching candidate for each static box a trigger overlaps, among the surfaces whose bounds
  /// its own overlap (Bullet's narrowphase skips those pairs; see NearCallback).
  void AddTriggerOverlaps();
  /// Appends the slots of the surface's boxes that the trigger, at `pose`, overlaps.
  void OverlappedMembers(const SurfaceRecord& s, const ColliderRecord& trigger, const btTransform& pose,
                         std::vector<int>& members);
  /// The collider a contact point on `object` belongs to (see `WorldRecords::ColliderOf`), also for a
  /// point on a surface that names no triangle, by where it lies (`point`, in the world).
  int ColliderOf(const btCollisionObject* object, int index, const btVector3& point) const;
  glm::vec3 VelocityAt(int slot, const glm::vec3& point) const;
  RigidBody* BodyComponent(int slot) const;

  WorldRecords& records_;
  BulletWorld& bullet_;
  std::vector<Candidate> candidates_;
  std::vector<std::uint64_t> pairs_;  // touching pairs after the last step, sorted
  std::vector<std::uint64_t> nextPairs_;
  std::vector<Begin> begins_;
  std::vector<int> overlapped_;  // the boxes one trigger overlaps, kept for its storage
};

}  // namespace platform::detail
