/*
 * A component keeps its own enabled and lifecycle flags and passes routines, delayed calls and
 * activation on to the engine, which it reaches through its owner. The owner pointer starts null,
 * so SetEnabled, IsActiveAndEnabled and StartRoutine test it first; the other forwarding calls
 * need it set.
 */
#include "platform/core/Component.h"

#include <fmt/format.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace platform {

Component::~Component() = default;

Transform& Component::GetTransform() const { return owner_->GetTransform(); }
Engine& Component::GetEngine() const { return owner_->GetEngine(); }

void Component::NoteEmptyHook(EveryFrameHook hook) {
  if (classInfo_ == nullptr) return;
  classInfo_->NoteEmptyHook(static_cast<std::uint8_t>(hook));
  GetEngine().HookFoundEmpty(hook);
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Comes before the early return below, so the engine hears of the change even when the object is
  // inactive or not yet created and no hook runs.
  if (owner_ != nullptr) GetEngine().TreeChanged(*owner_);
  if (owner_ == nullptr || !owner_->ActiveInHierarchy() || !created_) return;
  if (enabled) {
    GetEngine().ActivateComponent(*this);
  } else if (enableCalled_) {
    // Cleared before the hook, so a nested change inside OnDisable finds this OnEnable already
    // paired.
    enableCalled_ = false;
    OnDisable();
  }
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && owner_ != nullptr && owner_->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (owner_ == nullptr || !owner_->ActiveInHierarchy() || destroyRequested_) {
    Log::Error(fmt::format("a routine of {} on \"{}\" cannot start: the object is inactive", Class().Name(),
                           owner_ != nullptr ? owner_->Name() : ""));
    return {};
  }
  return GetEngine().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
  if (handle) GetEngine().Routines().Stop(handle);
  // The caller's handle is emptied through the reference, so stopping twice does nothing the
  // second time.
  handle = {};
}

void Component::StopAllRoutines() { GetEngine().Routines().StopAll(*this); }

bool Component::IsRunning(RoutineHandle handle) const {
  return handle && GetEngine().Routines().IsRunning(handle);
}

void Component::CallLater(std::string_view name, float seconds) {
  GetEngine().CallLater(*this, name, seconds);
}
void Component::CancelCallLater(std::string_view name) { GetEngine().CancelCallLater(*this, name); }
bool Component::IsCallLaterPending(std::string_view name) const {
  return GetEngine().IsCallLaterPending(*this, name);
}

}  // namespace platform
