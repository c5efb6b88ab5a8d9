/*
 * Master volume and pause are held here as well as sent to the backend, so a replacement can be
 * given the same state. Registered sources sync their voices at the end of each frame, before the
 * backend's own update.
 */
#include "platform/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace platform {

Audio::Audio() : Audio(std::make_unique<RecordingAudioBackend>(Engine::Current().Time())) {}

Audio::Audio(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {}

Audio::~Audio() = default;

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
  // Voice ids belong to the backend that issued them, so sources drop theirs before it is
  // replaced.
  for (const Ref<AudioSource>& source : sources_) {
    if (source) source->ForgetVoices();
  }
  backend_ = std::move(backend);
  backend_->SetMasterVolume(masterVolume_);
  backend_->SetPaused(paused_);
}

void Audio::GameHeld(bool held) {
  paused_ = held;
  backend_->SetPaused(held);
}

RecordingAudioBackend* Audio::Recording() const {
  return dynamic_cast<RecordingAudioBackend*>(backend_.get());
}

void Audio::SetMasterVolume(float volume) {
  masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
  backend_->SetMasterVolume(masterVolume_);
}

void Audio::SetListener(GameObject& listener) { listener_ = Ref<GameObject>(&listener); }

void Audio::SetPanWidth(float units) {
  // Zero, negative or non-finite widths leave the old one, since `PanAt` divides by it.
  if (std::isfinite(units) && units > 0) panWidth_ = units;
}

float Audio::PanAt(const glm::vec3& worldPosition) const {
  const GameObject* listener = listener_.Get();
  if (listener == nullptr) return 0;
  const Transform& ear = listener->GetTransform();
  // With the default width of 4, an offset of 2 gives a pan of 0.5, and 6 clamps to 1.
  const float right = glm::dot(worldPosition - ear.Position(), ear.Right());
  if (!std::isfinite(right)) return 0;
  return std::clamp(right / panWidth_, -1.0f, 1.0f);
}

void Audio::EndFrame() {
  // Emptied references go first, because the loop below dereferences each one unchecked.
  std::erase_if(sources_, [](const Ref<AudioSource>& source) { return !source; });
  for (const Ref<AudioSource>& source : sources_) source->Sync(*backend_);
  backend_->Update();
}

void Audio::Register(AudioSource& source) {
  // A source already listed is not added again, so it syncs once per frame.
  if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.emplace_back(&source);
}

void Audio::Unregister(const AudioSource& source) {
  std::erase_if(sources_, [&source](const Ref<AudioSource>& held) { return held.Get() == &source; });
}

}  // namespace platform
