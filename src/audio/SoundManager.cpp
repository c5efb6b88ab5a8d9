/*
 * Gives its game object two audio sources, one looping for music and one for effects, and routes
 * the static calls to them through `Instance`. Creation sets up `Instance` and both sources, and
 * start then plays the game's music. Effects and music share the private `PlaySound` pair, which
 * tells them apart by comparing the source's address; positioned effects go straight to the
 * effects source.
 */
#include "audio/SoundManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace rollway {

platform::Ref<SoundManager> SoundManager::Instance;

// A manager created later takes over `Instance`, and the static calls then reach its sources.
void SoundManager::OnCreate() {
  Instance = this;
  platform::AudioSource& music = Owner().Add<platform::AudioSource>();
  music.loop = true;
  // Lasts until `OnStart` sets `musicsGameVolume`. If `musicsGame` is null, `PlaySound` returns
  // before touching the volume and 0.5 stays.
  music.volume = 0.5f;
  musicAudio = music;
  soundFx = Owner().Add<platform::AudioSource>();
}

void SoundManager::OnStart() { PlayMusic(musicsGame, musicsGameVolume); }

float SoundManager::MusicVolume() {
  return Instance && Instance->musicAudio ? Instance->musicAudio->volume : 0;
}

void SoundManager::SetMusicVolume(float volume) {
  if (Instance && Instance->musicAudio) Instance->musicAudio->volume = volume;
}

float SoundManager::SoundVolume() { return Instance && Instance->soundFx ? Instance->soundFx->volume : 0; }

void SoundManager::SetSoundVolume(float volume) {
  if (Instance && Instance->soundFx) Instance->soundFx->volume = volume;
}

void SoundManager::PlaySound(const platform::AudioClipRef& clip, platform::AudioSource& source) {
  // A null clip leaves the source untouched, so music already playing goes on.
  if (!clip) return;
  if (&source == soundFx.Get()) {
    source.PlayOneShot(clip, SoundVolume());
  } else {
    source.clip = clip;
    source.Play();
  }
}

void SoundManager::PlaySound(const platform::AudioClipRef& clip, platform::AudioSource& source,
                             float volume) {
  if (!clip) return;
  if (&source == soundFx.Get()) {
    // With the effects volume at 0.5 and `volume` at 0.4, the factor passed is 0.2; the source's
    // own 0.5 applies on top, giving 0.1.
    source.PlayOneShot(clip, SoundVolume() * volume);
  } else {
    // The new volume stays on the source: later `MusicVolume()` reports it, and `PlayMusic(clip)`
    // plays at it.
    source.volume = volume;
    source.clip = clip;
    source.Play();
  }
}

void SoundManager::PlaySfx(const platform::AudioClipRef& clip) {
  if (!Instance || !Instance->soundFx) return;
  Instance->PlaySound(clip, *Instance->soundFx);
  platform::Log::Info(clip ? clip->Name() : "Null");
}

void SoundManager::PlaySfx(const platform::AudioClipRef& clip, float volume) {
  if (!Instance || !Instance->soundFx) return;
  Instance->PlaySound(clip, *Instance->soundFx, volume);
}

void SoundManager::PlaySfxAt(const platform::AudioClipRef& clip, const glm::vec3& position) {
  PlaySfxAt(clip, 1, position);
  if (Instance && Instance->soundFx) platform::Log::Info(clip ? clip->Name() : "Null");
}

void SoundManager::PlaySfxAt(const platform::AudioClipRef& clip, float volume, const glm::vec3& position) {
  // The clip is tested here because this path bypasses `PlaySound` and its null check.
  if (!Instance || !Instance->soundFx || !clip) return;
  Instance->soundFx->PlayOneShotAt(clip, SoundVolume() * volume, position);
}

void SoundManager::PlaySfx(std::span<const platform::AudioClipRef> clips) {
  // The empty test must precede the draw, since an empty list has no valid index.
  if (!Instance || !Instance->soundFx || clips.empty()) return;
  const int index = platform::Random::Range(0, static_cast<int>(clips.size()));
  Instance->PlaySound(clips[static_cast<std::size_t>(index)], *Instance->soundFx);
}

void SoundManager::PlayMusic(const platform::AudioClipRef& clip) {
  if (!Instance || !Instance->musicAudio) return;
  Instance->PlaySound(clip, *Instance->musicAudio);
}

void SoundManager::PlayMusic(const platform::AudioClipRef& clip, float volume) {
  if (!Instance || !Instance->musicAudio) return;
  Instance->PlaySound(clip, *Instance->musicAudio, volume);
}

void SoundManager::Click() {
  if (Instance) PlaySfx(Instance->soundClick);
}

// The clip is this manager's own, but it sounds on the effects source of `Instance`.
void SoundManager::ClickBut() { PlaySfx(soundClick); }

void SoundManager::PauseMusic(bool isPause) {
  // Muting leaves the volume alone, so `MusicVolume()` reads the same while paused and unmuting
  // restores the old loudness.
  if (Instance && Instance->musicAudio) Instance->musicAudio->mute = isPause;
}

void SoundManager::Describe(platform::ClassBuilder<SoundManager>& c) {
  c.Operation("ClickBut", &SoundManager::ClickBut)
      .Operation("PauseMusic", &SoundManager::PauseMusic)
      // A gain, as the scene's slider gives it: 0 is silence, 1 the music as recorded.
      .Field("musicsGameVolume", &SoundManager::musicsGameVolume)
      .Range(0, 1);
}

}  // namespace rollway
