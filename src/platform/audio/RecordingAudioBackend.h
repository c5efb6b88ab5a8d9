#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace platform {

class Clock;

/// A backend that plays nothing and writes down what would sound: every start (for tests and the
/// console's reading of sounds) and the voices playing now. A voice plays for its clip's duration
/// of real time, as a mixer's would (pausing the game's clock does not stop sound), or until stopped
/// when it loops.
class RecordingAudioBackend : public AudioBackend {
 public:
  /// One start, as it was asked for.
  struct StartedSound {
    std::string clip;
    float gain = 0;
    bool loop = false;
    float pan = 0;
    /// Game time (scaled seconds) of the start.
    double time = 0;
  };
  /// A voice that is playing.
  struct PlayingVoice {
    VoiceId id = kNoVoice;
    std::string clip;
    float gain = 0;
    bool loop = false;
  };

  /// Reads time from `clock`, which must outlive the backend (the engine's clock).
  explicit RecordingAudioBackend(const Clock& clock) : clock_(clock) {}

  /// The starts since the previous call, oldest first.
  std::vector<StartedSound> TakeStarted();
  /// The starts since `TakeStarted` was last called, without taking them.
  const std::vector<StartedSound>& Started() const { return started_; }
  /// The voices playing now, in the order they started.
  std::vector<PlayingVoice> Playing() const;
  float MasterVolume() const { return masterVolume_; }

  VoiceId Start(const AudioClipRef& clip, float gain, bool loop, float pan) override;
  void Stop(VoiceId voice) override;
  void SetGain(VoiceId voice, float gain) override;
  bool IsPlaying(VoiceId voice) const override;
  void SetMasterVolume(float volume) override { masterVolume_ = volume; }
  void Update() override;
  void SetPaused(bool paused) override { paused_ = paused; }
  bool Paused() const { return paused_; }

 private:
  struct Playback {
    AudioClipRef clip;
    float gain;
    bool loop;
    double startRealTime;
  };

  bool StillPlaying(const Playback& playback) const;

  const Clock& clock_;
  std::vector<StartedSound> started_;
  std::map<VoiceId, Playback> voices_;
  VoiceId nextVoice_ = 1;
  float masterVolume_ = 1;
  bool paused_ = false;
};

}  // namespace platform
