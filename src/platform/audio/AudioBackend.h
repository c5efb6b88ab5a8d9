#pragma once

#include <cstdint>

#include "platform/audio/AudioClip.h"

namespace platform {

/// A voice started on a backend. Ids are never reused, so a stale id names nothing rather than
/// another sound.
using VoiceId = std::uint64_t;
inline constexpr VoiceId kNoVoice = 0;

/// What plays sound: a mixer on a real device, or a recorder for tests and the console. A voice is
/// one clip playing once or looping at a gain and a place between the speakers; any number of voices
/// overlap (many one-shot effects over one looping music voice); everything goes through one master
/// volume.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  /// Starts `clip` at `gain` (0–1, before the master volume), once or looping until stopped, at
  /// `pan` between the speakers (−1 left only, 0 both at full level, 1 right only; the far side is
  /// turned down, the near one never up, so a centred sound is as loud as an unpanned one).
  /// `kNoVoice` when it cannot play (no clip, no free channel, no device).
  virtual VoiceId Start(const AudioClipRef& clip, float gain, bool loop, float pan) = 0;
  /// Stops a voice; harmless for a voice that has ended or was never started.
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetGain(VoiceId voice, float gain) = 0;
  /// True from `Start` until the voice is stopped or, when not looping, its clip has played out.
  virtual bool IsPlaying(VoiceId voice) const = 0;
  /// Scales every voice, 0–1.
  virtual void SetMasterVolume(float volume) = 0;
  /// Once per frame, after the sources have had their say: a chance to reclaim ended voices.
  virtual void Update() {}
  /// Gets `clip` ready so that starting it later costs no more than starting it (a mixer reads its
  /// samples, which a deferred clip makes then). A backend that never reads samples does nothing.
  virtual void Prepare(const AudioClipRef& clip) { (void)clip; }
  /// Pauses every voice where it is (true), or lets them all go on (false). A device fades the
  /// sound out before it holds it and in again after, so the music ducks away rather than stops
  /// with a click.
  virtual void SetPaused(bool paused) { (void)paused; }
};

}  // namespace platform
