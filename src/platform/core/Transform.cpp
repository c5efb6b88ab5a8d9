/*
 * Stores a pose relative to the parent and derives world values by walking up the parent chain.
 * World-space setters convert into the parent's frame and go through the local setters, which end
 * in `Touch`. `SetParent` relinks the tree and can keep the world pose. Beside the poses, each
 * transform counts the watched transforms in its subtree, itself included, so that `ListWatched`
 * can skip branches without any; linking, unlinking and watching must all keep that count right.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/core/ChangedTransforms.h"
#include "platform/core/GameObject.h"
#include "platform/core/Rotation.h"

namespace platform {

Transform::~Transform() {
  // The lists refer to this transform by address, so they must drop it before it is gone.
  for (const Watch& watch : watches_) watch.list->Forget(*this);
}

void Transform::SetLocalPosition(const glm::vec3& position) {
  localPosition_ = position;
  Touch();
}

void Transform::SetLocalRotation(const glm::quat& rotation) {
  // Kept at unit length, so that products down the chain stay pure rotations.
  localRotation_ = glm::normalize(rotation);
  Touch();
}

glm::vec3 Transform::LocalEulerAngles() const { return QuaternionToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
  SetLocalRotation(EulerToQuaternion(degrees));
}

void Transform::SetLocalScale(const glm::vec3& scale) {
  localScale_ = scale;
  Touch();
}

glm::vec3 Transform::Position() const {
  if (parent_ == nullptr) return localPosition_;
  // Asked for every frame of things that seldom move (obstacles, markers): the answer is kept
  // while the hierarchy version says nothing up the chain has moved or been reparented.
  const std::uint64_t version = HierarchyVersion();
  if (version != positionVersion_) {
    position_ = parent_->TransformPoint(localPosition_);
    positionVersion_ = version;
  }
  return position_;
}

// The parent's inverse turns the world point into a local one; a root's local and world positions
// are the same.
void Transform::SetPosition(const glm::vec3& position) {
  SetLocalPosition(parent_ == nullptr ? position : parent_->InverseTransformPoint(position));
}

glm::quat Transform::Rotation() const {
  return parent_ == nullptr ? localRotation_ : parent_->Rotation() * localRotation_;
}

// World = parent · local, so local = parent⁻¹ · world: under a parent turned 90° about y, a world
// turn of 120° is stored as 30°.
void Transform::SetRotation(const glm::quat& rotation) {
  SetLocalRotation(parent_ == nullptr ? rotation : glm::inverse(parent_->Rotation()) * rotation);
}

// Gets both values in one walk up the chain, where `Position` and `Rotation` would each need their
// own.
void Transform::WorldPose(glm::vec3& position, glm::quat& rotation) const {
  if (parent_ == nullptr) {
    position = localPosition_;
    rotation = localRotation_;
    return;
  }
  glm::quat parentRotation;
  parent_->PointAndRotation(localPosition_, position, parentRotation);
  rotation = parentRotation * localRotation_;
}

// The same operations, in the same order, as `TransformPoint` and `Rotation`.
void Transform::PointAndRotation(const glm::vec3& local, glm::vec3& point, glm::quat& rotation) const {
  // Scale first, then rotation, then offset: with scale 2, no rotation and position 5, a local 3
  // becomes 11.
  const glm::vec3 inParent = localPosition_ + localRotation_ * (localScale_ * local);
  if (parent_ == nullptr) {
    point = inParent;
    rotation = localRotation_;
    return;
  }
  glm::quat parentRotation;
  parent_->PointAndRotation(inParent, point, parentRotation);
  rotation = parentRotation * localRotation_;
}

glm::vec3 Transform::EulerAngles() const { return QuaternionToEuler(Rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuaternion(degrees)); }

// A product per axis, which can't express the shear that arises when a rotated child hangs under
// an unevenly scaled parent.
glm::vec3 Transform::LossyScale() const {
  return parent_ == nullptr ? localScale_ : parent_->LossyScale() * localScale_;
}

void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

void Transform::Translate(const glm::vec3& offset) { SetPosition(Position() + offset); }

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
  // A target at the transform's own position has no direction, and `LookRotation` then gives the
  // identity.
  SetRotation(LookRotation(target - Position(), up));
}

glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0, 1, 0); }

// The rightmost factor acts first, so this matches the scale, rotate, move order of
// `TransformPoint`.
glm::mat4 Transform::LocalToWorld() const {
  glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(glm::mat4(1.0f), localScale_);
  return parent_ == nullptr ? local : parent_->LocalToWorld() * local;
}

glm::mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  const glm::vec3 inParent = localPosition_ + localRotation_ * (localScale_ * local);
  return parent_ == nullptr ? inParent : parent_->TransformPoint(inParent);
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  // The outermost ancestor is undone first, then each level down to this one: the reverse of
  // `TransformPoint`.
  const glm::vec3 inParent = parent_ == nullptr ? world : parent_->InverseTransformPoint(world);
  const glm::vec3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
  // An axis of scale zero is divided by 1, which keeps the result finite although the original
  // coordinate can't be recovered.
  auto safe = [](float s) { return s == 0.0f ? 1.0f : s; };
  return unrotated / glm::vec3(safe(localScale_.x), safe(localScale_.y), safe(localScale_.z));
}

// Rotation only: position and scale leave a direction alone, so its length is kept.
glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return Rotation() * local; }

bool Transform::SetParent(Transform* parent, bool keepWorldPose) {
  if (parent == parent_) return true;
  // Hanging a transform under itself or a descendant would close a loop, and the walks up the
  // chain would never end. Refused before anything is changed.
  if (parent != nullptr && (parent == this || parent->IsChildOf(*this))) return false;

  // Read while the old parent is still linked; after the relinking these calls would answer for
  // the new one.
  const glm::vec3 worldPosition = Position();
  const glm::quat worldRotation = Rotation();
  const glm::vec3 worldScale = LossyScale();

  // The subtree takes its watched transforms along: the number leaves the old ancestors' counts
  // and joins the new ones', while this transform's own count stays the same.
  const std::uint32_t watched = watchedBelow_;
  if (parent_ != nullptr) {
    if (watched != 0) parent_->CountWatched(-static_cast<std::int64_t>(watched));
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  if (parent_ != nullptr) {
    parent_->children_.push_back(this);
    if (watched != 0) parent_->CountWatched(watched);
  }

  // Without this the local values stay as they are, and the object may jump in the world.
  if (keepWorldPose) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    const glm::vec3 parentScale = parent_ == nullptr ? glm::vec3(1) : parent_->LossyScale();
    auto safe = [](float s) { return s == 0.0f ? 1.0f : s; };
    // A world scale of 2 under a parent of scale 4 becomes 0.5. It is written directly, as the
    // `Touch` below covers it.
    localScale_ = worldScale / glm::vec3(safe(parentScale.x), safe(parentScale.y), safe(parentScale.z));
  }
  Touch();
  ++parentChanges_;
  // Called last, so the owner sees the finished links and pose.
  owner_.OnParentChanged();
  return true;
}

// Looks at direct children only and returns the first match in child order.
Transform* Transform::FindChild(std::string_view name) const {
  for (Transform* child : children_) {
    if (child->owner_.Name() == name) return child;
  }
  return nullptr;
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->parent_ != nullptr) t = t->parent_;
  return *t;
}

// A transform is not its own child, which is why `SetParent` tests that case separately.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = parent_; t != nullptr; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

void Transform::ListWatched() {
  for (Watch& watch : watches_) {
    // Already on that list, so it is not added twice; `Unlist` clears the flag. The loop and the
    // descent go on, since other lists and children may still need listing.
    if (watch.listed) continue;
    watch.listed = true;
    watch.list->List(*this);
  }
  for (Transform* child : children_) {
    if (child->watchedBelow_ != 0) child->ListWatched();
  }
}

// Watches by the same list are counted, and only the first returns true; `RemoveWatch` returns
// true for the last.
bool Transform::AddWatch(ChangedTransforms& list) {
  for (Watch& watch : watches_) {
    if (watch.list == &list) {
      ++watch.count;
      return false;
    }
  }
  watches_.push_back({&list, 1, false});
  // The subtree count is of watched transforms, not of lists, so a second list adds nothing to it.
  if (watches_.size() == 1) CountWatched(1);
  return true;
}

bool Transform::RemoveWatch(ChangedTransforms& list) {
  for (Watch& watch : watches_) {
    if (watch.list != &list) continue;
    if (--watch.count != 0) return false;
    DropWatch(list);
    return true;
  }
  return false;
}

void Transform::DropWatch(ChangedTransforms& list) {
  const std::size_t before = watches_.size();
  std::erase_if(watches_, [&list](const Watch& watch) { return watch.list == &list; });
  // Removes the entry whatever its count. The check of `before` keeps a call on an unwatched
  // transform from lowering the ancestors' counts.
  if (before != 0 && watches_.empty()) CountWatched(-1);
}

void Transform::Unlist(ChangedTransforms& list) {
  for (Watch& watch : watches_) {
    if (watch.list == &list) watch.listed = false;
  }
}

// Starts at this transform itself and goes to the root. The sum is taken in signed 64 bits so that
// a negative delta works on the unsigned count: 3 with −2 gives 1.
void Transform::CountWatched(std::int64_t delta) {
  for (Transform* t = this; t != nullptr; t = t->parent_) {
    t->watchedBelow_ = static_cast<std::uint32_t>(static_cast<std::int64_t>(t->watchedBelow_) + delta);
  }
}

}  // namespace platform
