#pragma once

#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"

struct Mix_Chunk;

namespace platform {

/// Plays sound on the audio device through SDL_mixer.
///
/// Every voice, the looping music included, is a mixer channel: a looping voice is a channel
/// playing its chunk with loops −1, which SDL_mixer repeats sample-exactly, and music then goes
/// through the same gain and master volume as the effects (SDL_mixer's separate music stream would
/// need a decoder and ignores the master volume). Channels start at 32 and double, up to 256, when
/// every one is busy, so many one-shots overlap.
///
/// Each clip is converted once, piece by piece through SDL's audio stream, to the device's rate,
/// channel count and 16-bit samples, and handed to SDL_mixer as it is; the converted chunk is kept
/// for as long as the clip lives, and converting a long clip needs no more than the chunk itself. A
/// clip that loops is converted with its end wrapped round its start, so the resampler leaves no
/// tick at the seam.
///
/// Gain and master volume are applied per sample on the mixer's thread and glide to a new value
/// over a few milliseconds, so muting, a volume change, a stop, the start of a loop or a pause never
/// clicks (SDL_mixer's own channel volume jumps once per device buffer). A voice's pan turns the far
/// speaker down on a stereo device.
///
/// SDL_mixer is one per process, so at most one backend is open at a time. Works with SDL's
/// `dummy` audio driver (no device, sound is consumed at the device's pace) and its `disk` driver
/// (the mix is written to `SDL_DISKAUDIOFILE`); choose with `SDL_AUDIODRIVER`.
class MixerAudioBackend : public AudioBackend {
 public:
  /// What to ask the device for; SDL may give another rate, channel count or buffer size, and
  /// clips are converted to what it gives. Samples are always signed 16-bit.
  struct Settings {
    int sampleRate = 44100;
    int channels = 2;
    /// Frames per device buffer: smaller is less latency, larger fewer underruns.
    int bufferFrames = 1024;
  };

  /// Opens the audio device, starting SDL's audio subsystem for as long as the backend lives.
  /// Null, with an error line in the log, when there is no device or driver, or when a mixer backend
  /// is already open; the caller then keeps the backend it has.
  static std::unique_ptr<MixerAudioBackend> Open(const Settings& settings);
  static std::unique_ptr<MixerAudioBackend> Open() { return Open(Settings{}); }

  /// Halts every voice, frees the converted clips and closes the device.
  ~MixerAudioBackend() override;
  MixerAudioBackend(const MixerAudioBackend&) = delete;
  MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

  /// What the device gave: frames per second and interleaved channels of signed 16-bit samples.
  int OutputRate() const { return outputRate_; }
  int OutputChannels() const { return outputChannels_; }

  /// `kNoVoice` for a missing or empty clip (an empty one with an error line), and with an error
  /// line when all channels are busy.
  VoiceId Start(const AudioClipRef& clip, float gain, bool loop, float pan) override;
  void Stop(VoiceId voice) override;
  /// 0–1, reached within a few milliseconds; 0 mutes the voice and it goes on playing.
  void SetGain(VoiceId voice, float gain) override;
  bool IsPlaying(VoiceId voice) const override;
  void SetMasterVolume(float volume) override;
  /// Ends the channels of stopped voices once they have faded, pauses the mixer once a held sound has
  /// faded, forgets voices the mixer has finished and frees the converted copies of clips nobody
  /// holds any more.
  void Update() override;
  /// Fades every voice out and then pauses it where it is (true), or resumes and fades them back in
  /// (false).
  void SetPaused(bool paused) override;
  /// Reads the clip's samples now, so a deferred clip is made before it is first started.
  void Prepare(const AudioClipRef& clip) override;

 private:
  /// What the main thread knows of one mixer channel. What the mixer's thread shares (busy, gain,
  /// fade) lives in atomics in the source file.
  struct Channel {
    VoiceId voice = kNoVoice;
    /// Held while the channel may still be sounding (a stopped voice fades out), so the clip's
    /// chunk is not freed under the mixer.
    AudioClipRef clip;
  };
  struct CachedChunk {
    std::weak_ptr<const AudioClip> clip;
    Mix_Chunk* chunk = nullptr;
  };

  MixerAudioBackend(int outputRate, int outputChannels);

  /// The converted chunk of `clip`, made on first use; null (with an error line) when SDL refuses it.
  /// A looping clip gets a chunk of its own, converted as if it went round, so its seam stays smooth.
  Mix_Chunk* ChunkFor(const AudioClipRef& clip, bool loop);
  /// A channel nobody is playing on, growing the mixer's channels when all are busy; −1 when none.
  int FreeChannel();
  /// Halts channels whose stopped voice has faded out, then drops the bookkeeping of every channel
  /// the mixer has finished.
  void ReclaimChannels();
  /// Whether every sounding channel has glided to silence.
  bool Faded() const;

  int outputRate_;
  int outputChannels_;
  std::vector<Channel> channels_;
  std::unordered_map<VoiceId, int> voiceChannels_;
  /// By the clip's identity and whether it loops.
  using ChunkKey = std::pair<const AudioClip*, bool>;
  std::map<ChunkKey, CachedChunk> chunks_;
  VoiceId nextVoice_ = 1;
  bool mixerPaused_ = false;
};

}  // namespace platform
