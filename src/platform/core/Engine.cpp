/*
 * Drives the game: each frame moves the clock, lets the systems and the components' hooks take
 * their turns, and then carries out what was put off until no hook is running. Objects live in one
 * list in creation order, and each points at its scene, either the active one or the one kept
 * across loads. New objects wait in a build until the outermost build ends, when they become
 * active and their hooks run. Destruction is asked first and done later: a flag and a queue entry
 * now, the teardown hooks at the end of the frame, the memory last. Version counters move with
 * these changes, so that hook lists and mirrors of the tree can tell when they are out of date.
 */
#include "platform/core/Engine.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <chrono>

#include "platform/core/Log.h"
#include "platform/storage/Preferences.h"

namespace platform {
namespace {
// Set by the constructor and cleared by the destructor; Current and CurrentOrNull read it.
Engine* currentEngine = nullptr;
constexpr double kTimeTolerance = 1e-6;
}  // namespace

// Starting with an empty scene means activeScene_ is never null, so objects can be made before the
// first LoadScene.
Engine::Engine() : activeScene_(std::make_unique<Scene>("Empty", -1)) {
  assert(currentEngine == nullptr && "one engine at a time");
  currentEngine = this;
}

Engine::~Engine() {
  // Unload in the same way a scene switch does, so every OnDisable and OnDestroy runs.
  UnloadScene(*activeScene_);
  // Objects moved here by KeepAcrossLoads no longer belong to the active scene, so the unload
  // above has passed them by.
  UnloadScene(keptScene_);
  // No kept answer may name a system already gone while the later ones' destructors run.
  systemLookups_.clear();
  systems_.clear();
  // Cleared last, so that teardown hooks and the systems' destructors can still reach the engine
  // through Current.
  if (currentEngine == this) currentEngine = nullptr;
}

// An engine must exist; CurrentOrNull is the one to ask where there may be none.
Engine& Engine::Current() {
  assert(currentEngine != nullptr && "no engine is running");
  return *currentEngine;
}

Engine* Engine::CurrentOrNull() { return currentEngine; }

// Slots are numbered for the whole process, not per engine, because GetSystem keeps its slot in a
// static. The counter is atomic so that two types first asked for on different threads get
// different numbers.
std::size_t Engine::NewSystemSlot() {
  static std::atomic<std::size_t> slots{0};
  return slots++;
}

// --- The frame -----------------------------------------------------------------------------------

void Engine::Frame(float seconds) {
  if (seconds < 0) seconds = 0;
  // While this is set, LoadScene only files a request and StartWaiting does nothing.
  inFrame_ = true;
  clock_.unscaledDeltaTime_ = seconds;
  clock_.realTime_ += seconds;
  ++clock_.frameCount_;

  for (auto& system : systems_) system->BeginFrame();

  // Whatever covers the game (a full-screen ad) stops its time until it is gone: the frame runs
  // no start, physics, hook, routine or delayed call, and sound waits. Decided after the systems'
  // start, so the frame in which the cover goes runs as usual.
  SetHeld(
      std::any_of(systems_.begin(), systems_.end(), [](const auto& system) { return system->CoversGame(); }));
  // Game time is scaled, real time is not: 0.02 s at a time scale of 0.5 adds 0.01 s here. A held
  // frame adds 0, though the real time and the frame count above have moved on.
  clock_.deltaTime_ = held_ ? 0 : seconds * clock_.timeScale_;
  clock_.gameTime_ += clock_.deltaTime_;
  if (held_) {
    CallOnStarted(EveryFrameHook::HeldFrame);
  } else {
    RunGameTime();
  }

  for (auto& system : systems_) system->Render();

  // An object whose destruction was asked earlier in the frame stays in memory until here, so
  // pointers to it hold through the remaining hooks and the drawing.
  FlushDestructions();
  scenes_.EndOfFrame([this](const SceneDefinition& definition) { SwitchScene(definition); });
  Compact();
  // Cleared before the systems' EndFrame, so a LoadScene called from there switches at once
  // instead of waiting another frame.
  inFrame_ = false;
  for (auto& system : systems_) system->EndFrame();
}

void Engine::SetHeld(bool held) {
  if (held == held_) return;
  held_ = held;
  for (auto& system : systems_) system->GameHeld(held);
}

void Engine::RunGameTime() {
  StartPending();

  lastFramePhysicsSeconds_ = 0;
  // Time not yet simulated carries over between frames. With 0.005 s left and a frame of 0.05 s,
  // the debt of 0.055 s pays for two steps of 0.02 s; 0.015 s remains, which gives a blend of
  // 0.75.
  physicsDebt_ += clock_.deltaTime_;
  int steps = 0;
  stepPoses_.BeforeSteps();
  while (physicsDebt_ + kTimeTolerance >= Clock::kPhysicsStep && steps < maxPhysicsStepsPerFrame) {
    physicsDebt_ -= Clock::kPhysicsStep;
    stepPoses_.BeginStep();
    RunPhysicsStep();
    stepPoses_.EndStep();
    ++steps;
  }
  // With the cap at 8, a frame of 0.5 s runs 8 steps (0.16 s) and forgets the other 0.34 s, so
  // that slow frames don't pile up ever more steps. A remainder shorter than one step is kept.
  if (steps == maxPhysicsStepsPerFrame && physicsDebt_ >= Clock::kPhysicsStep) {
    physicsDebt_ = 0;  // a long stall: catch up no further than the cap
  }
  // The tolerance can let a step run slightly early: a debt of 0.0199995 s pays for one and ends
  // at -0.0000005 s, which would make the blend negative.
  if (physicsDebt_ < 0) physicsDebt_ = 0;
  stepPoses_.SetBlend(static_cast<float>(std::min(physicsDebt_ / Clock::kPhysicsStep, 1.0)));

  CallOnStarted(EveryFrameHook::Frame);

  routines_.ResumeFrame();
  delayedCalls_.FireDue(clock_.gameTime_);
}

void Engine::ComponentAttached(Component& component) {
  // Added during a build, it joins the lists with the rest of the build at its end (a template adds
  // to its root after making the children, which the lists' order of objects puts later).
  if (!component.owner_->built_) return;
  // Added to the newest object, it comes last in each list; elsewhere the lists are made again.
  if (objects_.empty() || objects_.back().get() != component.owner_) {
    hooks_.Changed();
    return;
  }
  hooks_.Append(component);
}

void Engine::StartWaiting() {
  if (!inFrame_) StartPending();
}

void Engine::StartPending() {
  // OnStart may enable further components; they start in this same pass.
  for (std::size_t i = 0; i < startQueue_.size(); ++i) {
    Component* component = startQueue_[i].Get();
    if (component == nullptr) continue;
    // Cleared even when the component is skipped below, so that one disabled before its start is
    // queued again by ActivateComponent when it is next enabled.
    component->startQueued_ = false;
    // A component whose object is on its way out never starts: its destruction comes this frame.
    if (component->started_ || component->destroyRequested_ || component->owner_->destroyRequested_ ||
        !component->enableCalled_) {
      continue;
    }
    // Set before the call, so that an OnStart that turns its own object off and on again does not
    // queue a second start.
    component->started_ = true;
    component->OnStart();
  }
  startQueue_.clear();
}

void Engine::RunPhysicsStep() {
  ++clock_.physicsStepCount_;
  clock_.inPhysicsStep_ = true;
  CallOnStarted(EveryFrameHook::PhysicsStep);
  routines_.ResumePhysicsStep();
  const auto start =
      measurePhysics ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point();
  for (auto& system : systems_) system->PhysicsStep(Clock::kPhysicsStep);
  if (measurePhysics) {
    // Adds up over all the steps of the frame, and covers the systems' part only, not the hooks or
    // routines above.
    lastFramePhysicsSeconds_ +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  clock_.inPhysicsStep_ = false;
}

// --- Scenes --------------------------------------------------------------------------------------

void Engine::RegisterScene(SceneDefinition definition) { scenes_.Register(std::move(definition)); }

const SceneDefinition* Engine::FindScene(std::string_view name) const { return scenes_.Find(name); }

const SceneDefinition* Engine::FindScene(int buildIndex) const { return scenes_.Find(buildIndex); }

bool Engine::LoadScene(std::string_view name) {
  const SceneDefinition* definition = FindScene(name);
  if (definition == nullptr) {
    Log::Error(fmt::format("there is no scene named \"{}\"", name));
    return false;
  }
  // A switch destroys the current objects, so during a frame, when their hooks may be running, it
  // is only noted for the end of the frame. True therefore means that the scene is known, not that
  // it is loaded already.
  if (inFrame_) {
    scenes_.Request(*definition);
  } else {
    // Between frames nothing spreads the preparation out, so every step runs now, before the build
    // that follows.
    for (const auto& step : definition->preparation) step();
    SwitchScene(*definition);
    Compact();
  }
  return true;
}

bool Engine::LoadScene(int buildIndex) {
  const SceneDefinition* definition = FindScene(buildIndex);
  if (definition == nullptr) {
    Log::Error(fmt::format("there is no scene with build index {}", buildIndex));
    return false;
  }
  return LoadScene(definition->name);
}

std::shared_ptr<const SceneLoad> Engine::LoadSceneAsync(std::string_view name) {
  const SceneDefinition* definition = FindScene(name);
  if (definition == nullptr) {
    Log::Error(fmt::format("there is no scene named \"{}\"", name));
    return nullptr;
  }
  return scenes_.StartBackground(*definition);
}

void Engine::SwitchScene(const SceneDefinition& definition) {
  UnloadScene(*activeScene_);
  // Entries of kept objects stay, so a component that waited to start through the switch still
  // gets its OnStart.
  startQueue_.erase(
      std::remove_if(startQueue_.begin(), startQueue_.end(), [](const Ref<Component>& c) { return !c; }),
      startQueue_.end());
  // Frees the old scene, which its objects point at, so it has to follow their unloading.
  activeScene_ = std::make_unique<Scene>(definition.name, definition.buildIndex);
  // The whole scene counts as one build: no hook of its objects runs until the last of them is in
  // place.
  BeginBuild();
  if (definition.build) definition.build(*this);
  EndBuild();
  Log::Info(fmt::format("scene \"{}\" loaded", definition.name));
}

void Engine::UnloadScene(Scene& scene) {
  // The roots are listed before any is destroyed, since the hooks that DestroyNow runs may add to
  // objects_. Descendants need no entry, as DestroyNow takes the whole subtree.
  std::vector<GameObject*> roots;
  for (const auto& object : objects_) {
    if (object->IsAlive() && object->scene_ == &scene && object->transform_.Parent() == nullptr)
      roots.push_back(object.get());
  }
  for (GameObject* root : roots) DestroyNow(*root);
  Compact();
}

// --- Objects -------------------------------------------------------------------------------------

GameObject& Engine::NewObject(std::string name, Transform* parent) {
  // A child joins its parent's scene, so one made under a kept object is kept as well.
  Scene& scene = parent != nullptr ? parent->Owner().GetScene() : *activeScene_;
  objects_.push_back(std::make_unique<GameObject>(*this, scene, std::move(name)));
  GameObject& object = *objects_.back();
  TreeChanged(object);
  if (parent != nullptr) object.transform_.SetParent(parent, false);
  unbuilt_.push_back(&object);
  return object;
}

GameObject& Engine::CreateObject(std::string name, Transform* parent) {
  BeginBuild();
  GameObject& object = NewObject(std::move(name), parent);
  EndBuild();
  return object;
}

GameObject& Engine::Instantiate(const Template& source, const glm::vec3& position, const glm::quat& rotation,
                                Transform* parent) {
  BeginBuild();
  GameObject& root = NewObject(source.Name(), parent);
  // The pose is set after parenting and before the build ends, so the OnCreate of the template's
  // components already sees the object in its final place.
  root.transform_.SetPosition(position);
  root.transform_.SetRotation(rotation);
  source.BuildInto(root);
  EndBuild();
  return root;
}

GameObject& Engine::Instantiate(const Template& source, Transform* parent) {
  BeginBuild();
  GameObject& root = NewObject(source.Name(), parent);
  source.BuildInto(root);
  EndBuild();
  return root;
}

void Engine::EndBuild() {
  // Builds nest: an Instantiate inside a scene's build takes the depth from 2 to 1 and returns
  // here, and the scene's own EndBuild takes it to 0 and settles everything at once.
  if (--buildDepth_ > 0) return;
  TreeChanged();
  // Everything built together is in place, and counts as active for searches, before the first
  // hook of any of it runs: a component's OnCreate may look for its neighbours.
  std::vector<Ref<GameObject>> built;
  built.reserve(unbuilt_.size());
  hooks_.Built(unbuilt_);
  for (GameObject* object : unbuilt_) {
    object->built_ = true;
    // Its activity is settled below without a change of its own: its subtree's version moves now.
    GameObject::StampUpward(&object->transform_, treeVersion_);
    built.emplace_back(object);
  }
  // Emptied before any hook runs, so that an OnCreate that makes objects starts a build of its
  // own, with only its own objects in it.
  unbuilt_.clear();
  for (const Ref<GameObject>& ref : built) {
    GameObject& object = *ref;
    bool active = !object.destroyRequested_;
    // Walks the ancestors' own flags instead of reading the parent's activeInHierarchy_, which may
    // not be settled yet if the parent belongs to this same build.
    for (const Transform* t = &object.transform_; t != nullptr && active; t = t->Parent()) {
      active = t->Owner().activeSelf_ && t->Owner().built_;
    }
    object.activeInHierarchy_ = active;
  }
  ++activityVersion_;
  for (const Ref<GameObject>& ref : built) {
    GameObject* object = ref.Get();
    if (object == nullptr) continue;
    // Size and activity are read again on each turn, since a hook may add components or deactivate
    // the object.
    for (std::size_t i = 0; i < object->components_.size() && object->activeInHierarchy_; ++i) {
      ActivateComponent(*object->components_[i]);
    }
  }
}

void Engine::RefreshActivity(GameObject& object) {
  Transform* parent = object.transform_.Parent();
  const bool parentActive = parent == nullptr || parent->Owner().activeInHierarchy_;
  const bool active = object.built_ && !object.destroyRequested_ && object.activeSelf_ && parentActive;
  // With no change here, nothing below can change either. Activating a parent stops at a child
  // whose activeSelf_ is false and leaves that child's own children alone.
  if (active == object.activeInHierarchy_) return;
  TreeChanged(object);
  // Set before the hooks, so that a change made from inside one is compared with the new state and
  // the loops here can notice it.
  object.activeInHierarchy_ = active;
  if (!object.components_.empty()) ++activityVersion_;

  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    // A hook may flip the object again; the later change has then done the rest.
    if (object.activeInHierarchy_ != active) return;
    Component& component = *object.components_[i];
    if (active) {
      ActivateComponent(component);
    } else {
      if (component.enableCalled_) {
        // Cleared before the call, so that each OnEnable is answered by one OnDisable, even if the
        // hook causes another pass over this component.
        component.enableCalled_ = false;
        component.OnDisable();
      }
    }
  }
  // Comes after the OnDisable calls, so routines begun in them are stopped too.
  if (!active) {
    for (const auto& component : object.components_) routines_.StopAll(*component);
  }
  // Children are visited by index: a hook may add or reparent children.
  for (std::size_t i = 0; i < object.transform_.ChildCount(); ++i) {
    if (object.activeInHierarchy_ != active) return;
    RefreshActivity(object.transform_.Child(i)->Owner());
  }
}

// OnCreate runs once, when the object is first active, even if the component itself is disabled.
// OnEnable runs at each activation, and OnStart is queued only for a component that has never
// started.
void Engine::ActivateComponent(Component& component) {
  GameObject& object = *component.owner_;
  if (component.destroyRequested_) return;
  if (!component.created_) {
    component.created_ = true;
    component.OnCreate();
  }
  // All conditions are read after OnCreate, which may have disabled the component, deactivated its
  // object or asked for its destruction.
  if (component.enabled_ && !component.enableCalled_ && object.activeInHierarchy_ &&
      !component.destroyRequested_) {
    component.enableCalled_ = true;
    component.OnEnable();
    if (!component.started_ && !component.startQueued_) {
      component.startQueued_ = true;
      startQueue_.emplace_back(&component);
    }
  }
}

void Engine::Destroy(GameObject& object) {
  if (object.destroyRequested_) return;
  // Takes effect for searches and ObjectCount at once, while OnDisable and OnDestroy wait for the
  // flush. Descendants are flagged only in DestroyNow.
  object.destroyRequested_ = true;
  TreeChanged(object);
  pendingObjectDestroys_.emplace_back(&object);
}

void Engine::Destroy(Component& component) {
  if (component.destroyRequested_) return;
  component.destroyRequested_ = true;
  TreeChanged(*component.owner_);
  pendingComponentDestroys_.emplace_back(&component);
}

void Engine::FlushDestructions() {
  // OnDestroy may ask for more destructions; they are carried out in this same flush.
  while (!pendingObjectDestroys_.empty() || !pendingComponentDestroys_.empty()) {
    // The queue is moved out before it is walked, so a hook that asks for more adds to a fresh
    // list, which the outer loop picks up on its next turn.
    auto components = std::move(pendingComponentDestroys_);
    pendingComponentDestroys_.clear();
    for (const Ref<Component>& component : components) {
      if (component) DestroyComponentNow(*component);
    }
    auto objects = std::move(pendingObjectDestroys_);
    pendingObjectDestroys_.clear();
    for (const Ref<GameObject>& object : objects) {
      // When both a parent and its child were asked for, the child has gone with the parent and
      // its Ref is empty by the time its turn comes.
      if (object) DestroyNow(*object);
    }
  }
}

void Engine::DestroyNow(GameObject& object) {
  TreeChanged(object);
  // RefreshActivity works out inactivity from this flag, and UnloadScene comes here without having
  // set it.
  object.destroyRequested_ = true;
  RefreshActivity(object);  // OnDisable down the tree, routines stopped

  std::vector<GameObject*> subtree{&object};
  // The list grows while it is walked, which puts every parent ahead of its children.
  for (std::size_t i = 0; i < subtree.size(); ++i) {
    for (Transform* child : subtree[i]->transform_.Children()) subtree.push_back(&child->Owner());
  }
  for (GameObject* member : subtree) {
    member->destroyRequested_ = true;
    stepPoses_.Forget(member->GetTransform());
    for (const auto& component : member->components_) {
      // A component that was never active had no OnCreate, so it gets no OnDestroy either.
      if (component->created_ && component->IsAlive()) {
        component->created_ = false;
        component->OnDestroy();
      }
    }
  }
  // A second pass, so that during every OnDestroy the whole subtree is still alive and linked
  // together.
  for (GameObject* member : subtree) {
    for (const auto& component : member->components_) {
      routines_.StopAll(*component);
      component->MarkDestroyed();
    }
    member->MarkDestroyed();
  }
  object.transform_.SetParent(nullptr, false);
  for (GameObject* member : subtree) {
    member->transform_.UnlinkForDestruction();
    member->knownParent_ = nullptr;
  }
  // The memory stays for now because callers still hold plain pointers, such as the list of roots
  // in UnloadScene.
  hasNulls_ = true;  // the dead objects are freed by the next Compact
}

void Engine::DestroyComponentNow(Component& component) {
  TreeChanged(*component.owner_);
  if (component.enableCalled_) {
    component.enableCalled_ = false;
    component.OnDisable();
  }
  if (component.created_) {
    component.created_ = false;
    component.OnDestroy();
  }
  routines_.StopAll(component);
  component.MarkDestroyed();
  // Unlike an object, a component is freed right here, by the erase below, so the hook lists must
  // let go of its pointer first. The reference passed in is dead after that.
  hooks_.DropIf([&component](const Component* c) { return c == &component; });
  auto& list = component.owner_->components_;
  std::erase_if(list, [&component](const std::unique_ptr<Component>& c) { return c.get() == &component; });
}

void Engine::Compact() {
  if (!hasNulls_) return;
  // Must come before the erase: the lists hold plain pointers to components that the objects own.
  hooks_.DropIf([](const Component* c) { return !c->IsAlive(); });
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o->IsAlive(); });
  delayedCalls_.DropDead();
  hasNulls_ = false;
}

void Engine::KeepAcrossLoads(GameObject& object) {
  GameObject& root = object.transform_.Root().Owner();
  std::vector<GameObject*> subtree{&root};
  for (std::size_t i = 0; i < subtree.size(); ++i) {
    // UnloadScene chooses objects by this pointer, so changing it is all that survival takes; the
    // place in objects_ stays the same.
    subtree[i]->scene_ = &keptScene_;
    for (Transform* child : subtree[i]->transform_.Children()) subtree.push_back(&child->Owner());
  }
}

Component* Engine::FindComponentByClass(std::string_view className, Search search) const {
  Component* found = nullptr;
  ForEachComponent(search, [&](Component& c) {
    if (c.Class().Name() == className) found = &c;
    return found == nullptr;
  });
  return found;
}

std::vector<GameObject*> Engine::FindObjectsWithTag(std::string_view tag, Search search) const {
  std::vector<GameObject*> found;
  ForEachObject(search, [&](GameObject& object) {
    if (object.tag_ == tag) found.push_back(&object);
    return true;
  });
  return found;
}

std::vector<GameObject*> Engine::Roots() const {
  std::vector<GameObject*> roots;
  ForEachObject(Search::IncludeInactive, [&roots](GameObject& object) {
    if (object.transform_.Parent() == nullptr) roots.push_back(&object);
    return true;
  });
  return roots;
}

// For "Level/Door/Handle" the root is "Level" and the rest is followed one name at a time. If
// several roots share the name, each is tried until one has the whole path. Inactive objects are
// found too, and "Level/" gives the same answer as "Level".
GameObject* Engine::FindObject(std::string_view path) const {
  if (path.empty()) return nullptr;
  const std::size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (GameObject* root : Roots()) {
    if (root->Name() != rootName) continue;
    Transform* at = &root->transform_;
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    while (at != nullptr && !rest.empty()) {
      const std::size_t next = rest.find('/');
      at = at->FindChild(rest.substr(0, next));
      rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
    }
    if (at != nullptr) return &at->Owner();
  }
  return nullptr;
}

std::size_t Engine::ObjectCount() const {
  return static_cast<std::size_t>(
      std::count_if(objects_.begin(), objects_.end(), [](const auto& o) { return !o->destroyRequested_; }));
}

// --- Delayed calls -------------------------------------------------------------------------------

bool Engine::CallLater(Component& component, std::string_view operation, float seconds) {
  // Checked when the call is asked, since the queue relies on the name being registered.
  if (component.Class().FindOperation(operation) == nullptr) {
    Log::Error(fmt::format("{} has no operation \"{}\" to call later", component.Class().Name(), operation));
    return false;
  }
  // Due in game time: asked at 12.5 for 2 seconds later, it is due at 14.5, which takes 4 real
  // seconds at a time scale of 0.5 and longer if the game is held.
  delayedCalls_.Add(component, std::string(operation), clock_.gameTime_ + seconds);
  return true;
}

void Engine::CancelCallLater(const Component& component, std::string_view operation) {
  delayedCalls_.Cancel(component, operation);
}

bool Engine::IsCallLaterPending(const Component& component, std::string_view operation) const {
  return delayedCalls_.IsPending(component, operation);
}

// --- Overlay and services ------------------------------------------------------------------------

void Engine::DispatchOverlay(Overlay& overlay) { CallOnStarted(EveryFrameHook::Overlay, &overlay); }

// Frees the former store, so pointers taken earlier from GetPreferences no longer hold.
void Engine::SetPreferences(std::unique_ptr<Preferences> preferences) {
  preferences_ = std::move(preferences);
}

}  // namespace platform
