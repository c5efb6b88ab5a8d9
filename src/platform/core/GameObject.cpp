/*
 * Keeps a scene node consistent when its active flag, parent or components change. The flag and
 * the component list are updated first and then reported to the engine; `activeInHierarchy_` is
 * only read here. Contacts run the other way, from the dispatch methods out to the node's own
 * components.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Engine.h"

namespace platform {

GameObject::GameObject(Engine& engine, Scene& scene, std::string name)
    : engine_(engine), scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() { components_.clear(); }

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  engine_.RefreshActivity(*this);
}

void GameObject::OnParentChanged() {
  engine_.TreeChanged(*this);
  // Must run before `knownParent_` is overwritten, as that still names the parent the object has
  // left.
  StampUpward(knownParent_, engine_.TreeVersion());
  knownParent_ = transform_.Parent();
  if (Transform* parent = transform_.Parent()) {
    if (&parent->Owner().GetScene() != scene_) {
      std::vector<GameObject*> subtree{this};
      // The list grows while it is walked, so it is indexed; iterators would not survive a
      // reallocation.
      for (std::size_t i = 0; i < subtree.size(); ++i) {
        subtree[i]->scene_ = &parent->Owner().GetScene();
        for (Transform* child : subtree[i]->transform_.Children()) subtree.push_back(&child->Owner());
      }
    }
  }
  engine_.RefreshActivity(*this);
}

std::string GameObject::Path() const {
  std::string path = name_;
  for (const Transform* t = transform_.Parent(); t != nullptr; t = t->Parent()) {
    path = t->Owner().Name() + "/" + path;
  }
  return path;
}

void GameObject::Attach(std::unique_ptr<Component> component, const ClassInfo& info) {
  component->owner_ = this;
  component->classInfo_ = &info;
  // Taken before the move empties `component`; the component itself stays at the same address.
  Component& attached = *component;
  components_.push_back(std::move(component));
  engine_.ComponentAttached(attached);
  engine_.TreeChanged(*this);
  if (activeInHierarchy_) engine_.ActivateComponent(attached);
}

void GameObject::DispatchTriggerBegin(Collider& other) {
  // A handler may add components or deactivate the object, so size and activity are checked again
  // before each call.
  for (std::size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
    Component& component = *components_[i];
    if (component.created_ && !component.destroyRequested_) component.OnTriggerBegin(other);
  }
}

void GameObject::DispatchCollisionBegin(const Collision& collision) {
  for (std::size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
    Component& component = *components_[i];
    if (component.created_ && !component.destroyRequested_) component.OnCollisionBegin(collision);
  }
}

}  // namespace platform
