/*
 * Keeps the last two step poses of the transforms that physics steps move, and blends between them
 * for drawing. In a frame, `BeforeSteps` comes first, then a `BeginStep` and `EndStep` pair around
 * each step, and the drawing queries read the result. An entry's pose counts as current only while
 * its stored version equals the transform's `HierarchyVersion`; a mismatch means it moved outside
 * the steps.
 */
#include "platform/core/StepPoses.h"

#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Transform.h"

namespace platform {

void StepPoses::BeforeSteps() {
  for (auto& [transform, entry] : entries_) {
    const std::uint64_t version = transform->HierarchyVersion();
    // An unchanged entry keeps both poses and its `moving` flag, so a frame without a step goes on
    // blending the same pair.
    if (version == entry.version) continue;
    entry.version = version;
    transform->WorldPose(entry.currentPosition, entry.currentRotation);
    entry.previousPosition = entry.currentPosition;
    entry.previousRotation = entry.currentRotation;
    entry.moving = false;
  }
}

void StepPoses::BeginStep() {
  moved_.clear();
  // The log writes straight into `moved_` until `EndStep` detaches it, so the two calls must be
  // paired.
  Transform::LogChangesInto(&moved_);
}

void StepPoses::EndStep() {
  Transform::LogChangesInto(nullptr);
  // Every entry is first put to rest at its newest pose. One that this step did not move therefore
  // stops blending instead of replaying its previous step.
  for (auto& [transform, entry] : entries_) {
    entry.previousPosition = entry.currentPosition;
    entry.previousRotation = entry.currentRotation;
    entry.moving = false;
  }
  for (Transform* transform : moved_) {
    auto [found, added] = entries_.try_emplace(transform);
    Entry& entry = found->second;
    const std::uint64_t version = transform->HierarchyVersion();
    // The log may name a transform twice; a second pass would find the pose already taken.
    if (entry.moving || (!added && version == entry.version)) continue;  // seen already
    entry.version = version;
    transform->WorldPose(entry.currentPosition, entry.currentRotation);
    // A transform first moving has no earlier step pose: it starts from where it is now.
    if (added) {
      entry.previousPosition = entry.currentPosition;
      entry.previousRotation = entry.currentRotation;
    }
    // A new entry has only one pose, so it is drawn in place until a later step moves it again.
    entry.moving = !added;
  }
  moved_.clear();
}

void StepPoses::Shift(const glm::vec3& offset, const std::function<void()>& move) {
  struct Before {
    std::uint64_t version;
    bool current;
  };
  // Versions are noted before `move` changes them, along with whether each entry was current.
  // `move` must not add entries, since the lookup below throws for one it does not find.
  std::unordered_map<const Transform*, Before> before;
  before.reserve(entries_.size());
  for (const auto& [transform, entry] : entries_) {
    const std::uint64_t version = transform->HierarchyVersion();
    before.emplace(transform, Before{version, version == entry.version});
  }
  move();
  for (auto& [transform, entry] : entries_) {
    const Before& was = before.at(transform);
    const std::uint64_t version = transform->HierarchyVersion();
    if (version == was.version) continue;  // not moved: kept across loads, say
    // With an offset of x = 1000, step poses at 1003 and 1004 become 3 and 4, so the blend between
    // them is unchanged. An entry that was already out of date keeps its old version, so the next
    // `BeforeSteps` still restarts it.
    entry.previousPosition -= offset;
    entry.currentPosition -= offset;
    // Moved by the shift alone: as current as it was.
    if (was.current) entry.version = version;
  }
}

// Walks up from the transform itself, and the first tracked one found decides. `tracked` is
// written only when an entry is returned.
const StepPoses::Entry* StepPoses::Blending(const Transform& transform, const Transform*& tracked) const {
  for (const Transform* t = &transform; t != nullptr; t = t->Parent()) {
    const auto found = entries_.find(t);
    if (found == entries_.end()) continue;
    const Entry& entry = found->second;
    // Moved since the last step (in a frame hook, or teleported): drawn where it is.
    if (!entry.moving || t->HierarchyVersion() != entry.version) return nullptr;
    tracked = t;
    return &entry;
  }
  return nullptr;
}

// Undoes the step pose, then applies the blended one. With x going from 0 to 2 and a blend of
// 0.25, the drawn x is 0.5, so everything below shifts by -1.5. Both matrices leave scale out, so
// the scale in `LocalToWorld` passes through.
glm::mat4 StepPoses::Correction(const Entry& entry) const {
  const glm::mat4 step =
      glm::translate(glm::mat4(1), entry.currentPosition) * glm::mat4_cast(entry.currentRotation);
  const glm::mat4 drawn =
      glm::translate(glm::mat4(1), glm::mix(entry.previousPosition, entry.currentPosition, blend_)) *
      glm::mat4_cast(glm::slerp(entry.previousRotation, entry.currentRotation, blend_));
  return drawn * glm::inverse(step);
}

glm::mat4 StepPoses::LocalToWorld(const Transform& transform) const {
  const Transform* tracked = nullptr;
  const Entry* entry = Blending(transform, tracked);
  if (entry == nullptr) return transform.LocalToWorld();
  return Correction(*entry) * transform.LocalToWorld();
}

glm::vec3 StepPoses::Position(const Transform& transform) const {
  const Transform* tracked = nullptr;
  const Entry* entry = Blending(transform, tracked);
  if (entry == nullptr) return transform.Position();
  // For the tracked transform itself the correction would reduce to this blend, so the matrices
  // are skipped.
  if (tracked == &transform) return glm::mix(entry->previousPosition, entry->currentPosition, blend_);
  return glm::vec3(Correction(*entry) * glm::vec4(transform.Position(), 1));
}

glm::quat StepPoses::Rotation(const Transform& transform) const {
  const Transform* tracked = nullptr;
  const Entry* entry = Blending(transform, tracked);
  if (entry == nullptr) return transform.Rotation();
  // A world-space turn, hence applied from the left. For the tracked transform it cancels the step
  // rotation and leaves the slerp.
  const glm::quat turn = glm::slerp(entry->previousRotation, entry->currentRotation, blend_) *
                         glm::inverse(entry->currentRotation);
  return glm::normalize(turn * transform.Rotation());
}

}  // namespace platform
