#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/ClassRegistry.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace platform {

/// The hooks the frame calls on every component that overrides them, as bits of
/// `ClassInfo::EmptyHooks` and of the engine's `HookLists`.
enum class EveryFrameHook : std::uint8_t { Frame = 1, PhysicsStep = 2, HeldFrame = 4, Overlay = 8 };

class ClassInfo;
class Collider;
class Engine;
class GameObject;
class Overlay;
class Transform;
struct Collision;

/// A behaviour attached to a game object, which owns it.
///
/// The hooks, when they come and how often (the engine guarantees this contract; a test asserts it):
/// - `OnCreate`: once, the first time the object is active in the hierarchy (also for a disabled
///   component). Objects built together (a scene, a template copy) are all in place before the first
///   `OnCreate` of any of them runs; parents come before children, components in the order added.
/// - `OnEnable` / `OnDisable`: at every change of effective activity (object active in the hierarchy
///   and `Enabled()`), right after `OnCreate` the first time. Deactivating the object also ends all
///   routines of all its components.
/// - `OnStart`: once, before the component's first `OnFrame` or `OnPhysicsStep`, in the start pass
///   at the beginning of the frame after it was first enabled (or of the same frame if enabled before
///   it began); never once the destruction of its object has been asked.
/// - `OnPhysicsStep`: every fixed physics step; `OnFrame`: every frame. Both only while enabled and
///   active, only once started, and no longer once the destruction of the object has been asked.
/// - `OnTriggerBegin` / `OnCollisionBegin`: after the physics step in which a contact begins, on the
///   components of the object that carries the collider involved, while active (enabled or not).
/// - `OnHeldFrame`: every frame while the game is held (a full-screen ad covers it, see
///   `Engine::Held`), in place of `OnFrame`, under the same conditions: for the cover's own controls.
/// - `OnOverlay`: once per rendered frame while enabled and active, after the world and the UI.
/// - `OnDestroy`: once, when the destruction of the component or its object is carried out at the end
///   of the frame (or when its scene is unloaded), only if `OnCreate` ran.
///
/// The frame calls the every-frame hooks (`OnFrame`, `OnPhysicsStep`, `OnHeldFrame`, `OnOverlay`) only
/// on components whose class overrides them: the base version, the first time it runs, takes every
/// component of its class off that hook's list (see `HookLists`). So an override never calls
/// `Component::OnFrame()` and its siblings.
class Component : public EngineObject {
 public:
  Component() = default;
  ~Component() override;

  GameObject& Owner() const { return *owner_; }
  Transform& GetTransform() const;
  Engine& GetEngine() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// Enabled and on an object that is active in the hierarchy.
  bool IsActiveAndEnabled() const;
  /// Its destruction has been asked (`Engine::Destroy`) and is carried out at the end of the frame.
  bool DestroyRequested() const { return destroyRequested_; }

  /// The registry entry of this component's class (operations and tuning fields by name).
  const ClassInfo& Class() const { return *classInfo_; }

  // Routines (see Routine.h). Starting one runs it at once up to its first wait. A routine cannot
  // start on an inactive object: that is logged as an error and gives an empty handle.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle);
  void StopAllRoutines();
  bool IsRunning(RoutineHandle handle) const;

  /// Calls the registered operation `name` of this component after `seconds` of scaled game time.
  /// The call is dropped if the component is destroyed first.
  void CallLater(std::string_view name, float seconds);
  void CancelCallLater(std::string_view name);
  bool IsCallLaterPending(std::string_view name) const;

 protected:
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnStart() {}
  virtual void OnFrame() { NoteEmptyHook(EveryFrameHook::Frame); }
  virtual void OnHeldFrame() { NoteEmptyHook(EveryFrameHook::HeldFrame); }
  virtual void OnPhysicsStep() { NoteEmptyHook(EveryFrameHook::PhysicsStep); }
  virtual void OnTriggerBegin(Collider& other) { (void)other; }
  virtual void OnCollisionBegin(const Collision& collision) { (void)collision; }
  virtual void OnOverlay(Overlay& overlay) {
    (void)overlay;
    NoteEmptyHook(EveryFrameHook::Overlay);
  }
  virtual void OnDestroy() {}

 private:
  friend class Engine;
  friend class DelayedCallQueue;
  friend class GameObject;
  friend class HookLists;

  /// The base version of a hook ran: this class does not override it.
  void NoteEmptyHook(EveryFrameHook hook);

  GameObject* owner_ = nullptr;
  const ClassInfo* classInfo_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not since
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyRequested_ = false;
};

}  // namespace platform
