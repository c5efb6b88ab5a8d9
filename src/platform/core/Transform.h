#pragma once

#include <algorithm>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <string_view>
#include <vector>

namespace platform {

class ChangedTransforms;
class GameObject;

/// Position, rotation and scale of a game object, relative to its parent, and the place of the
/// object in its scene's hierarchy. World getters and setters compose the parents' poses.
/// Rotations are glm quaternions; Euler angles follow the convention of `Rotation.h`.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;
  ~Transform();

  GameObject& Owner() const { return owner_; }

  // Local pose, relative to the parent.
  const glm::vec3& LocalPosition() const { return localPosition_; }
  void SetLocalPosition(const glm::vec3& position);
  const glm::quat& LocalRotation() const { return localRotation_; }
  void SetLocalRotation(const glm::quat& rotation);
  glm::vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);
  const glm::vec3& LocalScale() const { return localScale_; }
  void SetLocalScale(const glm::vec3& scale);

  // World pose.
  glm::vec3 Position() const;
  void SetPosition(const glm::vec3& position);
  glm::quat Rotation() const;
  void SetRotation(const glm::quat& rotation);
  glm::vec3 EulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);
  /// `Position()` and `Rotation()` at once, worked out in one walk up the hierarchy (the same answers,
  /// to the bit).
  void WorldPose(glm::vec3& position, glm::quat& rotation) const;
  /// The product of the scales up the hierarchy (exact without rotated non-uniform parents).
  glm::vec3 LossyScale() const;
  void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

  /// Moves by `offset` in world space.
  void Translate(const glm::vec3& offset);
  /// Turns so that forward points at `target` and up leans toward `up`.
  void LookAt(const glm::vec3& target, const glm::vec3& up = {0, 1, 0});

  glm::vec3 Forward() const;
  glm::vec3 Right() const;
  glm::vec3 Up() const;

  glm::mat4 LocalToWorld() const;
  glm::mat4 WorldToLocal() const;
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const;

  // Hierarchy.
  Transform* Parent() const { return parent_; }
  /// Reparents; by default the world pose is kept and the local pose recomputed. A null parent
  /// makes the object a root. Making an object its own ancestor is refused.
  bool SetParent(Transform* parent, bool keepWorldPose = true);
  const std::vector<Transform*>& Children() const { return children_; }
  std::size_t ChildCount() const { return children_.size(); }
  Transform* Child(std::size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
  /// The first direct child with this name, or null.
  Transform* FindChild(std::string_view name) const;
  Transform& Root();
  bool IsChildOf(const Transform& ancestor) const;

  /// Changes whenever this transform or one of its ancestors changes, reparenting included: a cheap
  /// "did it move?" test for systems that mirror poses (physics). Each change stamps the transform
  /// with a count no transform had before, so the newest stamp up the chain is new after any change.
  std::uint64_t HierarchyVersion() const {
    std::uint64_t newest = 0;
    for (const Transform* t = this; t != nullptr; t = t->parent_) newest = std::max(newest, t->version_);
    return newest;
  }
  /// Counts the reparentings of all transforms: a system that knows where things sit in the hierarchy
  /// (which body a collider belongs to) looks again only when it changed.
  static std::uint64_t ParentChanges() { return parentChanges_; }

  /// While set, every change of a transform's own pose adds the transform to `log` (the engine
  /// records what its physics steps move, for drawing between steps). Null stops it.
  static void LogChangesInto(std::vector<Transform*>* log) { changeLog_ = log; }

 private:
  friend class ChangedTransforms;
  friend class Engine;

  // A system's watch on this transform (see `ChangedTransforms`).
  struct Watch {
    ChangedTransforms* list;
    std::uint32_t count;
    bool listed;  // in the list since its last take
  };

  void Touch() {
    version_ = ++changes_;
    if (changeLog_ != nullptr) changeLog_->push_back(this);
    if (watchedBelow_ != 0) ListWatched();
  }
  /// `TransformPoint(local)` into `point` and `Rotation()` into `rotation`, in one walk.
  void PointAndRotation(const glm::vec3& local, glm::vec3& point, glm::quat& rotation) const;
  /// Lists this transform and those below it with each system that watches them and has not yet
  /// heard of a change since it last looked.
  void ListWatched();
  /// Counts a watch of `list`; true when it is the first of that list.
  bool AddWatch(ChangedTransforms& list);
  /// Ends one watch of `list`; true when that was its last.
  bool RemoveWatch(ChangedTransforms& list);
  /// Ends every watch of `list`.
  void DropWatch(ChangedTransforms& list);
  void Unlist(ChangedTransforms& list);
  /// Adds `delta` to the watched count of this transform and of its ancestors.
  void CountWatched(std::int64_t delta);
  /// Forgets parent and children without telling them: only for a subtree that dies together.
  void UnlinkForDestruction() {
    parent_ = nullptr;
    children_.clear();
  }

  GameObject& owner_;
  glm::vec3 localPosition_{0, 0, 0};
  glm::quat localRotation_{1, 0, 0, 0};
  glm::vec3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  std::uint64_t version_ = 0;
  std::vector<Watch> watches_;
  // How many transforms at or below this one are watched: a change walks down only where one is.
  std::uint32_t watchedBelow_ = 0;
  // The world position as last worked out, and the hierarchy version it is for (the maximum, which
  // no version reaches, until the first answer). While `HierarchyVersion()` equals it, nothing up the
  // chain has moved or been reparented (each change stamps a version never given before), so the
  // position is still `parent_->TransformPoint(localPosition_)`.
  mutable glm::vec3 position_{0, 0, 0};
  mutable std::uint64_t positionVersion_ = ~std::uint64_t{0};
  // Transforms are used on the main thread only.
  static inline std::vector<Transform*>* changeLog_ = nullptr;
  static inline std::uint64_t parentChanges_ = 0;
  static inline std::uint64_t changes_ = 0;  // of all transforms: the last stamp given
};

}  // namespace platform
