#include "platform/core/HookLists.h"

#include <bit>

#include "platform/core/GameObject.h"

namespace platform {
namespace {

std::size_t IndexOf(EveryFrameHook hook) {
  return static_cast<std::size_t>(std::countr_zero(static_cast<std::uint8_t>(hook)));
}

bool Overrides(const Component& component, std::uint8_t hookBit) {
  return (component.Class().EmptyHooks() & hookBit) == 0;
}

}  // namespace

void HookLists::Append(Component& component) {
  for (std::size_t index = 0; index < lists_.size(); ++index) {
    if (!Overrides(component, static_cast<std::uint8_t>(1u << index))) continue;
    lists_[index].all.push_back(&component);
    lists_[index].activeVersion = kNever;
  }
}

void HookLists::AppendFrom(const GameObject& object, std::size_t index) {
  const auto hookBit = static_cast<std::uint8_t>(1u << index);
  List& list = lists_[index];
  if (object.destroyRequested_) return;
  for (const auto& component : object.components_) {
    if (Overrides(*component, hookBit) && !component->destroyRequested_) list.all.push_back(component.get());
  }
  list.activeVersion = kNever;
}

void HookLists::Built(const std::vector<GameObject*>& objects) {
  // The build's objects are the newest, so their components come last, in the order a list made
  // again would give them. A stale list is made again anyway.
  for (std::size_t index = 0; index < lists_.size(); ++index) {
    if ((stale_ & (1u << index)) != 0) continue;
    for (const GameObject* object : objects) AppendFrom(*object, index);
  }
}

HookLists::List& HookLists::Ready(EveryFrameHook hook, std::uint64_t activityVersion) {
  const auto hookBit = static_cast<std::uint8_t>(hook);
  List& list = lists_[IndexOf(hook)];
  if ((stale_ & hookBit) != 0) {
    stale_ &= static_cast<std::uint8_t>(~hookBit);
    prune_ &= static_cast<std::uint8_t>(~hookBit);
    list.all.clear();
    // Inactive objects too: the active list is made from this one whenever activity changes.
    for (const auto& object : objects_) AppendFrom(*object, IndexOf(hook));
  } else if ((prune_ & hookBit) != 0) {
    prune_ &= static_cast<std::uint8_t>(~hookBit);
    std::erase_if(list.all, [hookBit](const Component* c) { return !Overrides(*c, hookBit); });
    list.activeVersion = kNever;
  }
  if (list.activeVersion != activityVersion) {
    list.active.clear();
    for (std::size_t i = 0; i < list.all.size(); ++i) {
      if (list.all[i]->owner_->activeInHierarchy_) list.active.push_back(static_cast<std::uint32_t>(i));
    }
    list.activeVersion = activityVersion;
  }
  return list;
}

void HookLists::Call(EveryFrameHook hook, std::uint64_t activityVersion, const std::uint64_t& treeVersion,
                     Overlay* overlay) {
  // Only over the components there were when the pass began: hooks may create objects, which take
  // part from their first started frame. Nothing is freed during a pass, and the lists are made
  // again only before one, so a copy of them is not needed.
  const List& list = Ready(hook, activityVersion);
  auto visit = [&](Component& component) {
    const GameObject& object = *component.owner_;
    // A hook may retire its own object: the rest of that object's components then get no call.
    if (!object.activeInHierarchy_ || object.destroyRequested_) return;
    // A class found empty during the pass still gets its base hook called for its other components
    // until the next pass: that costs them nothing.
    if (!component.enabled_ || !component.started_ || !component.enableCalled_ || component.destroyRequested_)
      return;
    switch (hook) {
      case EveryFrameHook::Frame:
        component.OnFrame();
        break;
      case EveryFrameHook::PhysicsStep:
        component.OnPhysicsStep();
        break;
      case EveryFrameHook::HeldFrame:
        component.OnHeldFrame();
        break;
      case EveryFrameHook::Overlay:
        component.OnOverlay(*overlay);
        break;
    }
  };
  const std::size_t count = list.all.size();
  const std::uint64_t version = treeVersion;
  // The components on objects active when the pass began, while the tree stands; once a hook has
  // changed it (an object woken, say), every component from there on, as if there were no list.
  std::size_t from = count;
  for (const std::uint32_t i : list.active) {
    visit(*list.all[i]);
    if (treeVersion != version) {
      from = i + 1;
      break;
    }
  }
  for (std::size_t i = from; i < count; ++i) visit(*list.all[i]);
}

}  // namespace platform
