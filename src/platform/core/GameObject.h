#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/ClassRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentCast.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace platform {

class Engine;
class Scene;

/// A node of a scene: a name, a tag, an active flag, a transform and the components it owns.
/// Game objects are made by the engine (`Engine::CreateObject`, `Engine::Instantiate`, scene
/// builds) and destroyed through `Engine::Destroy`.
class GameObject final : public EngineObject {
 public:
  GameObject(Engine& engine, Scene& scene, std::string name);
  ~GameObject() override;

  Engine& GetEngine() const { return engine_; }
  Scene& GetScene() const { return *scene_; }
  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  bool ActiveSelf() const { return activeSelf_; }
  /// Active itself and every ancestor active (and fully built).
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  /// Its destruction has been asked (`Engine::Destroy`) and is carried out at the end of the frame.
  bool DestroyRequested() const { return destroyRequested_; }

  /// Adds a component; if the object is active its `OnCreate` and `OnEnable` run before this returns
  /// (while a scene or template is being built they wait until it is complete).
  template <class T, class... Args>
  T& Add(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *component;
    Attach(std::move(component), ClassRegistry::Ensure<T>());
    return added;
  }

  /// The first component of type T (or implementing T), or null.
  template <class T>
  T* Get() const {
    for (const auto& component : components_) {
      if (component->destroyRequested_) continue;
      if (auto* found = ComponentCast<T>(*component)) return found;
    }
    return nullptr;
  }
  /// The first component of type T on this object or its descendants, depth first.
  template <class T>
  T* GetInChildren(bool includeInactive = false) {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* found = Get<T>()) return found;
    for (Transform* child : transform_.Children()) {
      if (T* found = child->Owner().GetInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetAll() const {
    std::vector<T*> found;
    for (const auto& component : components_) {
      if (component->destroyRequested_) continue;
      if (auto* match = ComponentCast<T>(*component)) found.push_back(match);
    }
    return found;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  /// Names from the scene root down to this object, joined by '/'.
  std::string Path() const;

  /// Called by the transform after a reparent: the object follows its new parent's activity and scene.
  void OnParentChanged();

  /// Hands a contact to every component of this object, if the object is active.
  void DispatchTriggerBegin(Collider& other);
  void DispatchCollisionBegin(const Collision& collision);

 private:
  friend class Engine;
  friend class HookLists;

  void Attach(std::unique_ptr<Component> component, const ClassInfo& info);
  /// Stamps the subtree versions of this transform's object and of its ancestors.
  static void StampUpward(Transform* from, std::uint64_t version) {
    for (Transform* t = from; t != nullptr; t = t->Parent()) t->Owner().subtreeVersion_ = version;
  }

  Engine& engine_;
  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool built_ = false;  // false while its scene or template is still being built
  bool destroyRequested_ = false;
  // The engine's tree version at the last change in this subtree (see `Engine::SubtreeVersion`):
  // every change at an object stamps it and its ancestors, a move stamps the old parent's chain too
  // (`knownParent_`), and a finished build stamps its objects' chains.
  std::uint64_t subtreeVersion_ = 0;
  // The parent as of the last reparent: a move out of a subtree is a change of the old one too.
  Transform* knownParent_ = nullptr;
};

}  // namespace platform

namespace platform {
template <class T>
template <class Target>
Target* ClassBuilder<T>::TargetOn(GameObject& object) {
  if constexpr (std::is_same_v<Target, GameObject>) {
    return &object;
  } else {
    return object.Get<Target>();
  }
}
}  // namespace platform
