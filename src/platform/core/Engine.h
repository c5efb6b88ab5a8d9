#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/DelayedCallQueue.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/HookLists.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/StepPoses.h"
#include "platform/core/Template.h"

namespace platform {

class Overlay;
class Preferences;

/// Which objects a search looks at.
enum class Search { ActiveOnly, IncludeInactive };

/// The engine: scenes and their objects, the frame loop, clocks, routines, delayed calls and the
/// systems (physics, rendering, input, audio) that take part in the frame. There is one at a time
/// per process, reachable through `Engine::Current()` for code that has no component at hand.
///
/// A frame (`Frame`) runs, in order: (1) the systems' input; (2) `OnStart` of components not yet
/// started; (3) every fixed physics step of 0.02 s owed by the scaled clock, at most
/// `maxPhysicsStepsPerFrame` (the rest of the debt is dropped): `OnPhysicsStep`, routines waiting
/// for a step, then the systems' step; (4) `OnFrame`; (5) routines whose wait is over, then due
/// delayed calls; (6) the systems' rendering; (7) pending destructions, then a pending scene switch.
class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static Engine* CurrentOrNull();

  // --- The frame ---------------------------------------------------------------------------------
  /// Runs one frame in which `seconds` of real time pass (scaled by the time scale for game time).
  void Frame(float seconds);
  Clock& Time() { return clock_; }
  const Clock& Time() const { return clock_; }
  bool InFrame() const { return inFrame_; }
  /// True while a system covers the game (a full-screen ad): game time stands still, nothing but
  /// the systems' start, the drawing and the end of frame runs, and sound is paused.
  bool Held() const { return held_; }
  int maxPhysicsStepsPerFrame = 8;
  /// When set, each frame measures the wall time its systems spend in physics steps (for
  /// benchmarks and the frame-time readout); read it with `LastFramePhysicsSeconds`.
  bool measurePhysics = false;
  double LastFramePhysicsSeconds() const { return lastFramePhysicsSeconds_; }
  /// Where to draw what moves in physics steps: the blend of each object's last two step poses by
  /// the share of a step left over after the frame's steps (see `StepPoses`). Renderers read it;
  /// game logic reads the transforms.
  const StepPoses& Drawn() const { return stepPoses_; }
  /// Between frames, runs `OnStart` of the components waiting to start, as the next frame would
  /// first. For a caller that acts on components from outside the frame (an automation command
  /// sent right after a scene loads), so that it meets them started and what it does is not
  /// undone by their start. Does nothing during a frame, whose own start pass comes first.
  void StartWaiting();

  // --- Scenes ------------------------------------------------------------------------------------
  void RegisterScene(SceneDefinition definition);
  const SceneDefinition* FindScene(std::string_view name) const;
  const SceneDefinition* FindScene(int buildIndex) const;
  /// Replaces the current scene. Asked during a frame, it happens at the end of that frame;
  /// otherwise at once. False (and an error line) for an unknown scene.
  bool LoadScene(std::string_view name);
  bool LoadScene(int buildIndex);
  /// Starts a background load: one preparation step per frame, then the switch at the end of a
  /// frame. Null (and an error line) for an unknown scene.
  std::shared_ptr<const SceneLoad> LoadSceneAsync(std::string_view name);
  Scene& ActiveScene() { return *activeScene_; }
  /// The scene that holds objects kept across loads.
  Scene& KeptScene() { return keptScene_; }

  // --- Objects -----------------------------------------------------------------------------------
  /// A new empty object in the active scene (or under `parent`, in the parent's scene).
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  /// A copy of the template at a world pose, optionally under a parent.
  GameObject& Instantiate(const Template& source, const glm::vec3& position, const glm::quat& rotation,
                          Transform* parent = nullptr);
  GameObject& Instantiate(const Template& source, Transform* parent = nullptr);
  /// Destroys the object and its descendants at the end of the current frame (or of the next frame
  /// when asked between frames). Asking twice is harmless.
  void Destroy(GameObject& object);
  void Destroy(Component& component);
  /// The object's root and everything under it survive later scene loads.
  void KeepAcrossLoads(GameObject& object);

  /// The first component of type T in the loaded scenes (active scene first, then kept objects),
  /// in creation order of the objects and then the order of components on each.
  template <class T>
  T* FindComponent(Search search = Search::ActiveOnly) const {
    T* found = nullptr;
    ForEachComponent(search, [&found](Component& c) {
      found = ComponentCast<T>(c);
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> FindComponents(Search search = Search::ActiveOnly) const {
    std::vector<T*> found;
    ForEachComponent(search, [&found](Component& c) {
      if (auto* match = ComponentCast<T>(c)) found.push_back(match);
      return true;
    });
    return found;
  }
  /// The first component whose class is registered under this name.
  Component* FindComponentByClass(std::string_view className, Search search = Search::ActiveOnly) const;
  std::vector<GameObject*> FindObjectsWithTag(std::string_view tag, Search search = Search::ActiveOnly) const;
  /// An object by its path of names from a scene root, joined by '/'.
  GameObject* FindObject(std::string_view path) const;
  /// The root objects not on their way out, active scene first, in creation order.
  std::vector<GameObject*> Roots() const;
  std::size_t ObjectCount() const;
  /// Grows whenever the tree of objects, or what in it is active, may have changed: an object made,
  /// destroyed or given another parent, a change of activity, a component added, removed, enabled
  /// or disabled. What mirrors the tree (the UI's layout) compares it to know it need not look again.
  std::uint64_t TreeVersion() const { return treeVersion_; }
  /// The same, for what lies under one object (it included): grows with the changes in its own
  /// subtree only, so what mirrors one part of the tree (the UI under a canvas) is not woken by the
  /// rest of the world.
  std::uint64_t SubtreeVersion(const GameObject& object) const { return object.subtreeVersion_; }

  // --- Routines and delayed calls ----------------------------------------------------------------
  RoutineScheduler& Routines() { return routines_; }
  /// Calls the registered operation by name after `seconds` of game time; false (and an error
  /// line) when the class has no such operation.
  bool CallLater(Component& component, std::string_view operation, float seconds);
  void CancelCallLater(const Component& component, std::string_view operation);
  bool IsCallLaterPending(const Component& component, std::string_view operation) const;

  // --- Systems and services ----------------------------------------------------------------------
  template <class T>
  T& AddSystem(std::unique_ptr<T> system) {
    T& added = *system;
    systems_.push_back(std::move(system));
    systemLookups_.clear();
    return added;
  }
  /// The first system that is a `T`, or null. Components ask every frame, so each answer is kept
  /// (by the type asked for) until the next system is added.
  template <class T>
  T* GetSystem() const {
    // Each type asked for has a slot number of its own, given at its first question in the
    // process: the kept answer is one index away, whatever else has been asked.
    static const std::size_t slot = NewSystemSlot();
    if (slot < systemLookups_.size() && systemLookups_[slot].known)
      return static_cast<T*>(systemLookups_[slot].system);
    T* found = nullptr;
    for (const auto& system : systems_) {
      if ((found = dynamic_cast<T*>(system.get())) != nullptr) break;
    }
    if (slot >= systemLookups_.size()) systemLookups_.resize(slot + 1);
    systemLookups_[slot] = {found, true};
    return found;
  }
  /// Hands the overlay to every active, enabled component (the renderer calls this).
  void DispatchOverlay(Overlay& overlay);

  /// The preferences store the game reads and writes; the engine owns it.
  void SetPreferences(std::unique_ptr<Preferences> preferences);
  Preferences* GetPreferences() const { return preferences_.get(); }

 private:
  friend class GameObject;
  friend class Component;
  friend class OriginShift;

  /// Visits the objects not on their way out, active scene first, then kept objects, each in
  /// creation order, until `visit` returns false.
  template <class F>
  void ForEachObject(Search search, F&& visit) const {
    for (const Scene* scene : {static_cast<const Scene*>(activeScene_.get()), &keptScene_}) {
      for (const auto& object : objects_) {
        if (object->scene_ != scene || object->destroyRequested_) continue;
        if (search == Search::ActiveOnly && !object->activeInHierarchy_) continue;
        if (!visit(*object)) return;
      }
    }
  }

  template <class F>
  void ForEachComponent(Search search, F&& visit) const {
    ForEachObject(search, [&visit](GameObject& object) {
      for (const auto& component : object.components_) {
        if (component->destroyRequested_) continue;
        if (!visit(*component)) return false;
      }
      return true;
    });
  }

  /// Calls a hook on every started, enabled component of an active object that overrides it.
  void CallOnStarted(EveryFrameHook hook, Overlay* overlay = nullptr) {
    hooks_.Call(hook, activityVersion_, treeVersion_, overlay);
  }
  /// A component was attached: it joins the hook lists.
  void ComponentAttached(Component& component);
  /// The base version of a hook ran: the components of its class leave that hook's list.
  void HookFoundEmpty(EveryFrameHook hook) { hooks_.FoundEmpty(hook); }
  void TreeChanged() { ++treeVersion_; }
  /// A change at this object: its subtree's version and those of its ancestors move on too.
  void TreeChanged(GameObject& at) {
    ++treeVersion_;
    GameObject::StampUpward(at.transform_.Parent(), treeVersion_);
    at.subtreeVersion_ = treeVersion_;
  }
  GameObject& NewObject(std::string name, Transform* parent);
  void BeginBuild() { ++buildDepth_; }
  void EndBuild();
  void RefreshActivity(GameObject& object);
  void ActivateComponent(Component& component);
  void StartPending();
  /// Steps 2 to 5 of the frame, the part that runs on game time.
  void RunGameTime();
  void SetHeld(bool held);
  void RunPhysicsStep();
  void FlushDestructions();
  void DestroyNow(GameObject& object);
  void DestroyComponentNow(Component& component);
  void SwitchScene(const SceneDefinition& definition);
  void UnloadScene(Scene& scene);
  void Compact();

  Clock clock_;
  RoutineScheduler routines_{clock_};
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  // GetSystem's answers by the slot of the type asked for: the system found as that type (void*
  // keeps a pointer adjusted to T, for systems with several bases), and whether it was looked for.
  // Emptied whenever a system is added, and systems are never taken away, so a kept answer (a null
  // one too) is the one a search would give now.
  struct SystemLookup {
    void* system = nullptr;
    bool known = false;
  };
  static std::size_t NewSystemSlot();
  mutable std::vector<SystemLookup> systemLookups_;
  SceneLoader scenes_;
  std::unique_ptr<Scene> activeScene_;
  Scene keptScene_{"KeptAcrossLoads", -1};
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> unbuilt_;
  std::vector<Ref<Component>> startQueue_;
  std::vector<Ref<GameObject>> pendingObjectDestroys_;
  std::vector<Ref<Component>> pendingComponentDestroys_;
  DelayedCallQueue delayedCalls_;
  std::unique_ptr<Preferences> preferences_;
  double physicsDebt_ = 0;
  StepPoses stepPoses_;
  double lastFramePhysicsSeconds_ = 0;
  int buildDepth_ = 0;
  bool inFrame_ = false;
  bool held_ = false;
  bool hasNulls_ = false;
  HookLists hooks_{objects_};
  std::uint64_t treeVersion_ = 0;
  // Grows whenever an object with components becomes active or inactive in the hierarchy.
  std::uint64_t activityVersion_ = 0;
};

}  // namespace platform
