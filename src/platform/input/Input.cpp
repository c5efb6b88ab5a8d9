#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/input/SdlAccelerometer.h"
#include "platform/input/SdlEventPump.h"
#include "platform/input/TiltEmulator.h"

namespace platform {

Input::Input() = default;
Input::~Input() = default;

std::unique_ptr<Input> Input::CreateStandard() {
  auto input = std::make_unique<Input>();
  input->AddEventSource(std::make_unique<SdlEventPump>());
  // A real sensor outranks the emulator; where there is none (desktops) it reports nothing.
  input->AddTiltSource(std::make_unique<SdlAccelerometer>());
  input->AddTiltSource(std::make_unique<TiltEmulator>());
  return input;
}

// Sets a flag, not a count: several presses before the next frame read as one.
void Input::PressKey(Key key) { queuedPresses_[Index(key)] = true; }

void Input::PushPointerEvent(const PointerEvent& event) { queuedPointerEvents_.push_back(event); }

glm::vec3 Input::Bounded(const glm::vec3& reading) {
  glm::vec3 bounded;
  for (int axis = 0; axis < 3; ++axis) {
    const float value = reading[axis];
    // NaN is tested first because std::clamp would pass it through. Infinities end at the limit,
    // as does a reading of 40, which becomes 16.
    bounded[axis] = std::isnan(value) ? 0.0f : std::clamp(value, -kMaxReading, kMaxReading);
  }
  return bounded;
}

void Input::SetTilt(const glm::vec3& reading) {
  fixedTilt_ = Bounded(reading);
  reading_ = *fixedTilt_;
}

// Leaves reading_ alone, so the fixed value stays readable until the next BeginFrame.
void Input::ClearTilt() { fixedTilt_.reset(); }

void Input::BeginFrame() {
  for (const auto& source : eventSources_) source->Pump(*this);

  pressed_ = queuedPresses_;
  queuedPresses_.fill(false);
  focusLost_ = queuedFocusLost_;
  focusGained_ = queuedFocusGained_;
  queuedFocusLost_ = false;
  queuedFocusGained_ = false;
  // Both in one frame (a quick switch away and back): what happened last is not known, so the
  // player counts as back; the loss still pauses the run.
  if (focusLost_) away_ = true;
  if (focusGained_) away_ = false;
  pointerEvents_.swap(queuedPointerEvents_);
  queuedPointerEvents_.clear();

  const Engine* engine = Engine::CurrentOrNull();
  const float seconds = engine != nullptr ? engine->Time().UnscaledDeltaTime() : 0.0f;
  std::optional<glm::vec3> sourced;
  for (const auto& source : tiltSources_) {
    std::optional<glm::vec3> reading = source->Poll(seconds);
    if (!sourced) sourced = reading;
  }
  // A fixed tilt was bounded as it was set; the resting reading needs no bounding.
  reading_ = fixedTilt_ ? *fixedTilt_ : sourced ? Bounded(*sourced) : kRestingReading;
  if (frameObserver_) frameObserver_(*this);
}

}  // namespace platform
