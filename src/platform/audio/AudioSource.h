#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Component.h"

namespace platform {

class Audio;

/// Plays sound from its object: one main voice (`Play`, for music or a sound that can be restarted)
/// and any number of one-shots that overlap it and each other (`PlayOneShot`, for effects).
///
/// Every voice of the source follows its `volume` and `mute`: a change is applied to the voices
/// already playing at the end of the frame. Disabling the source, deactivating or destroying its
/// object stops all its voices (so a scene switch does not leave its music playing). It plays
/// through the engine's `Audio` system, and does nothing without one.
class AudioSource : public Component {
 public:
  /// What `Play` plays.
  AudioClipRef clip;
  /// Whether `Play` loops until stopped; read when `Play` is called.
  bool loop = false;
  /// 0–1; a one-shot sounds at volume × its scale.
  float volume = 1;
  /// Silences every voice of the source while set; they go on playing, unheard.
  bool mute = false;
  /// `Play` each time the source becomes enabled and active (set it before then, as scene data does).
  bool playOnEnable = false;

  /// Restarts the main voice with `clip` (stopping it when there is no clip). One-shots go on.
  void Play();
  /// Stops every voice of the source: the main voice and the one-shots.
  void Stop();
  /// Whether the main voice is playing (one-shots do not count).
  bool IsPlaying() const;
  /// Plays `oneShot` once at volume × `volumeScale`, over whatever else plays, from the middle.
  void PlayOneShot(const AudioClipRef& oneShot, float volumeScale = 1);
  /// The same, heard from where it happens: panned by `worldPosition`'s place left or right of the
  /// audio system's listener (see `Audio::PanAt`).
  void PlayOneShotAt(const AudioClipRef& oneShot, float volumeScale, const glm::vec3& worldPosition);

  static void Describe(ClassBuilder<AudioSource>& c);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Audio;

  struct OneShot {
    VoiceId voice;
    float scale;
  };

  void StartOneShot(const AudioClipRef& oneShot, float volumeScale, float pan);
  float GainFor(float scale) const;
  /// Null unless the source may play now (an Audio system exists and the source is active).
  AudioBackend* PlayableBackend(const char* operation);
  // Called by `Audio` at the end of each frame.
  void Sync(AudioBackend& backend);
  void ForgetVoices();

  VoiceId main_ = kNoVoice;
  std::vector<OneShot> oneShots_;
  float appliedVolume_ = 1;
  bool appliedMute_ = false;
};

}  // namespace platform
