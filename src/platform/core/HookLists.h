#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"

namespace platform {

class GameObject;
class Overlay;

/// For each every-frame hook, the components a pass of it calls, so that a pass walks them and not
/// every object: the engine's part of the hook contract written in `Component`.
///
/// A list holds, in object and component order, the components of the built objects not on their
/// way out whose class may override the hook (it has not been found to leave it to the base, see
/// `ClassInfo::EmptyHooks`), whether their object is active or not. Beside it, which of them were on
/// active objects as of an activity version: most objects wait inactive, in pools and parked pieces.
/// Invariants, kept by the engine's calls:
/// - `all` is exactly that set, in that order, before each pass: a component attached to the newest
///   object or built with a build is appended; one attached elsewhere, or a class found empty, marks
///   the lists to be made again (or pruned) before their next pass; one destroyed is dropped before
///   it is freed.
/// - `active` indexes `all` as of `activeVersion`, which is the engine's activity version after any
///   change to `all`, or `kNever`; it is made again whenever the two differ.
/// - Nothing is made again during a pass: a pass meets only what was there when it began.
class HookLists {
 public:
  explicit HookLists(const std::vector<std::unique_ptr<GameObject>>& objects) : objects_(objects) {}

  /// Components came or went where the lists cannot follow: every list is made again.
  void Changed() { stale_ = kAllHooks; }
  /// A component was attached to a built object, the newest one (it comes last).
  void Append(Component& component);
  /// A build ended: the components of its objects (the newest) join at the end, in order.
  void Built(const std::vector<GameObject*>& objects);
  /// A class was found to leave `hook` to the base: its components leave that list before the next
  /// pass of it.
  void FoundEmpty(EveryFrameHook hook) { prune_ |= static_cast<std::uint8_t>(hook); }
  /// Takes every component `drop` picks off every list (before they are freed).
  template <class Drop>
  void DropIf(Drop drop) {
    for (List& list : lists_) {
      if (std::erase_if(list.all, drop) > 0) list.activeVersion = kNever;
    }
  }

  /// Calls `hook` on every started, enabled component of an active object that overrides it, in
  /// object and component order; `overlay` is handed to `OnOverlay`. `activityVersion` is the
  /// engine's now; `treeVersion` is read as hooks run, to see them change the tree.
  void Call(EveryFrameHook hook, std::uint64_t activityVersion, const std::uint64_t& treeVersion,
            Overlay* overlay = nullptr);

 private:
  static constexpr std::uint8_t kAllHooks = 0x0f;
  static constexpr std::uint64_t kNever = ~std::uint64_t{0};
  struct List {
    std::vector<Component*> all;
    std::vector<std::uint32_t> active;  // indices into `all`
    std::uint64_t activeVersion = kNever;
  };
  List& Ready(EveryFrameHook hook, std::uint64_t activityVersion);
  void AppendFrom(const GameObject& object, std::size_t list);

  const std::vector<std::unique_ptr<GameObject>>& objects_;
  std::array<List, 4> lists_;
  std::uint8_t stale_ = kAllHooks;  // lists to make again before their next pass
  std::uint8_t prune_ = 0;          // lists holding components of classes found empty
};

}  // namespace platform
