/*
 * Turns play requests on a component into voices of the engine's audio backend, keeping only voice
 * ids and one-shot scales here. Both ways of starting a sound pass through `PlayableBackend`,
 * which looks up the `Audio` system afresh and registers the source with it. `Sync` later drops
 * the ids of ended voices and pushes a changed volume or mute to the rest.
 */
#include "platform/audio/AudioSource.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace platform {
namespace {

Audio* AudioOf(const Component& component) { return component.GetEngine().GetSystem<Audio>(); }

}  // namespace

void AudioSource::Describe(ClassBuilder<AudioSource>& c) {
  c.Field("loop", &AudioSource::loop)
      .Field("volume", &AudioSource::volume)
      .Field("mute", &AudioSource::mute)
      .Field("playOnEnable", &AudioSource::playOnEnable)
      .Field(
          "clip", ValueKind::Text,
          [](const AudioSource& source) -> Value {
            return source.clip ? source.clip->Name() : std::string();
          },
          [](AudioSource&, const Value&) { return false; })  // clips are set in code, not by name
      .Operation("Play", &AudioSource::Play)
      .Operation("Stop", &AudioSource::Stop);
}

void AudioSource::Play() {
  AudioBackend* backend = PlayableBackend("Play");
  if (backend == nullptr) return;
  // The mixer backend ignores an id it does not know, so a main voice that has ended or never
  // started needs no check.
  backend->Stop(main_);
  main_ = clip ? backend->Start(clip, GainFor(1), loop, 0) : kNoVoice;
}

void AudioSource::Stop() {
  // Looked up directly, not through `PlayableBackend`, so stopping needs no active source and logs
  // no error.
  Audio* audio = AudioOf(*this);
  if (audio == nullptr) return;
  audio->Backend().Stop(main_);
  for (const OneShot& oneShot : oneShots_) audio->Backend().Stop(oneShot.voice);
  ForgetVoices();
}

bool AudioSource::IsPlaying() const {
  const Audio* audio = AudioOf(*this);
  // `main_` can outlive its voice until the next `Sync`, so the backend has the last word.
  return audio != nullptr && main_ != kNoVoice && audio->Backend().IsPlaying(main_);
}

void AudioSource::PlayOneShot(const AudioClipRef& oneShot, float volumeScale) {
  StartOneShot(oneShot, volumeScale, 0);
}

void AudioSource::PlayOneShotAt(const AudioClipRef& oneShot, float volumeScale,
                                const glm::vec3& worldPosition) {
  const Audio* audio = AudioOf(*this);
  // The pan is fixed at the start; `Sync` updates gain only.
  StartOneShot(oneShot, volumeScale, audio != nullptr ? audio->PanAt(worldPosition) : 0.0f);
}

void AudioSource::StartOneShot(const AudioClipRef& oneShot, float volumeScale, float pan) {
  AudioBackend* backend = PlayableBackend("PlayOneShot");
  if (backend == nullptr) return;
  if (!oneShot) {
    Log::Error(fmt::format("{}: PlayOneShot without a clip", Owner().Path()));
    return;
  }
  // Only negatives are cut here. Scale 3 stays 3: at volume 0.25 it sounds at 0.75, at volume 0.5
  // `GainFor` caps it at 1.
  const float scale = std::max(volumeScale, 0.0f);
  const VoiceId voice = backend->Start(oneShot, GainFor(scale), false, pan);
  if (voice != kNoVoice) oneShots_.push_back({voice, scale});
}

void AudioSource::OnEnable() {
  if (Audio* audio = AudioOf(*this)) audio->Register(*this);
  appliedVolume_ = volume;
  appliedMute_ = mute;
  if (playOnEnable) Play();
}

void AudioSource::OnDisable() {
  Stop();
  if (Audio* audio = AudioOf(*this)) audio->Unregister(*this);
}

float AudioSource::GainFor(float scale) const { return mute ? 0.0f : std::clamp(volume * scale, 0.0f, 1.0f); }

AudioBackend* AudioSource::PlayableBackend(const char* operation) {
  Audio* audio = AudioOf(*this);
  if (audio == nullptr) return nullptr;  // a silent engine
  // Tested after the system lookup, so an engine without audio logs nothing even for a disabled
  // source.
  if (!IsActiveAndEnabled()) {
    Log::Error(
        fmt::format("{}: {} on an audio source that is not active and enabled", Owner().Path(), operation));
    return nullptr;
  }
  // Sources made before the Audio system was added register on their first sound.
  audio->Register(*this);
  return &audio->Backend();
}

void AudioSource::Sync(AudioBackend& backend) {
  std::erase_if(oneShots_, [&backend](const OneShot& oneShot) { return !backend.IsPlaying(oneShot.voice); });
  if (main_ != kNoVoice && !backend.IsPlaying(main_)) main_ = kNoVoice;
  // New voices start at the current gain, so only a change since the last pass needs pushing.
  if (volume == appliedVolume_ && mute == appliedMute_) return;
  appliedVolume_ = volume;
  appliedMute_ = mute;
  if (main_ != kNoVoice) backend.SetGain(main_, GainFor(1));
  for (const OneShot& oneShot : oneShots_) backend.SetGain(oneShot.voice, GainFor(oneShot.scale));
}

// Stops nothing itself: a voice still playing could no longer be reached from here, so `Stop` ends
// them first.
void AudioSource::ForgetVoices() {
  main_ = kNoVoice;
  oneShots_.clear();
}

}  // namespace platform
