#include "platform/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numeric>
#include <span>
#include <string>

#include "platform/core/Log.h"

namespace platform {
namespace {

constexpr int kFirstChannels = 32;
constexpr int kMaxChannels = 256;
/// Long enough to hide a step in level, short enough that a stop sounds immediate.
constexpr float kGlideSeconds = 0.005f;

/// What one mixer channel shares between the main thread and the mixer's thread. SDL_mixer is one
/// per process, so this is too; it is sized for the most channels ever allocated so the mixer's
/// thread never sees it move.
struct ChannelMix {
  /// Set by the main thread before the channel starts, cleared by SDL_mixer when it finishes.
  std::atomic<bool> busy{false};
  /// The voice's gain; the mixer glides towards gain × master.
  std::atomic<float> gain{0};
  /// Glide to silence, then say so in `faded`; the main thread halts the channel.
  std::atomic<bool> stopping{false};
  std::atomic<bool> faded{false};
  /// The factor applied to the last frame mixed.
  std::atomic<float> applied{0};
};

std::array<ChannelMix, kMaxChannels> channelMixes;
std::atomic<float> masterGain{1};
// Written by `Open` before any channel carries the effect; read by the mixer's thread in `ApplyGain`.
int outputChannelCount = 2;
float glideStep = 1;
bool mixerOpen = false;

void SDLCALL OnChannelFinished(int channel) {
  // Runs on the mixer's thread (or inside a halt on the main thread) with SDL_mixer's lock held:
  // only an atomic store here, the bookkeeping waits for the main thread.
  if (channel >= 0 && channel < kMaxChannels)
    channelMixes[channel].busy.store(false, std::memory_order_release);
}

/// SDL_mixer effect on the channel's copy of its samples (signed 16-bit, interleaved) before they are
/// mixed: scales them by the voice's gain and the master volume, gliding to a new value.
void SDLCALL ApplyGain(int, void* stream, int length, void* data) {
  ChannelMix& mix = *static_cast<ChannelMix*>(data);
  const bool stopping = mix.stopping.load(std::memory_order_relaxed);
  const float target =
      stopping ? 0.0f : mix.gain.load(std::memory_order_relaxed) * masterGain.load(std::memory_order_relaxed);
  float applied = mix.applied.load(std::memory_order_relaxed);
  auto* samples = static_cast<std::int16_t*>(stream);
  const int frames = length / static_cast<int>(sizeof(std::int16_t)) / outputChannelCount;
  for (int frame = 0; frame < frames; ++frame) {
    if (applied != target) {
      applied =
          applied < target ? std::min(applied + glideStep, target) : std::max(applied - glideStep, target);
    }
    if (applied == 1.0f) continue;
    for (int channel = 0; channel < outputChannelCount; ++channel) {
      std::int16_t& sample = samples[frame * outputChannelCount + channel];
      sample = static_cast<std::int16_t>(std::lround(static_cast<float>(sample) * applied));
    }
  }
  mix.applied.store(applied, std::memory_order_relaxed);
  if (stopping && applied == 0.0f) mix.faded.store(true, std::memory_order_relaxed);
}

float UnitGain(float gain) { return gain > 0 ? std::min(gain, 1.0f) : 0.0f; }  // NaN is silence

void PutLittleEndian(std::vector<std::uint8_t>& bytes, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

/// The clip as a mono 16-bit PCM WAV file in memory, with `wrap` samples of its end before it and
/// of its start after it (wrapping round a clip shorter than that).
std::vector<std::uint8_t> EncodeWav(const AudioClip& clip, std::size_t wrap) {
  const std::span<const float> samples = clip.Samples();
  const std::size_t count = samples.size() + 2 * wrap;
  const auto dataBytes = static_cast<std::uint32_t>(count * sizeof(std::int16_t));
  const auto rate = static_cast<std::uint32_t>(clip.SampleRate());
  std::vector<std::uint8_t> wav;
  wav.reserve(44 + dataBytes);
  const auto tag = [&wav](const char* text) { wav.insert(wav.end(), text, text + 4); };
  tag("RIFF");
  PutLittleEndian(wav, 36 + dataBytes, 4);
  tag("WAVE");
  tag("fmt ");
  PutLittleEndian(wav, 16, 4);        // size of the format block
  PutLittleEndian(wav, 1, 2);         // integer PCM
  PutLittleEndian(wav, 1, 2);         // mono
  PutLittleEndian(wav, rate, 4);      // frames per second
  PutLittleEndian(wav, rate * 2, 4);  // bytes per second
  PutLittleEndian(wav, 2, 2);         // bytes per frame
  PutLittleEndian(wav, 16, 2);        // bits per sample
  tag("data");
  PutLittleEndian(wav, dataBytes, 4);
  // Starts at the sample `wrap` before the clip's first, counting modulo the clip's length.
  std::size_t index = (samples.size() - wrap % samples.size()) % samples.size();
  for (std::size_t i = 0; i < count; ++i, index = (index + 1) % samples.size()) {
    const float sample = std::clamp(samples[index], -1.0f, 1.0f);
    PutLittleEndian(wav,
                    static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(sample * 32767.0f))), 2);
  }
  return wav;
}

/// How many clip samples to wrap round a looping clip before conversion: enough for the resampler's
/// filter to see the loop's own neighbours at the seam instead of silence, and a whole number of
/// device frames after conversion, so exactly the wrapped part can be cut off again.
std::size_t WrapSamples(int clipRate, int deviceRate) {
  constexpr std::size_t kFilterReach = 32;
  const auto unit = static_cast<std::size_t>(clipRate / std::gcd(clipRate, deviceRate));
  return unit * ((kFilterReach + unit - 1) / unit);
}

}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(const Settings& settings) {
  if (mixerOpen) {
    Log::Error("audio: the mixer is already open (one per process); keeping the sound as it is");
    return nullptr;
  }
  // SDL counts these, so a window that started audio too keeps it when the backend closes.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Error(fmt::format("audio: SDL's audio does not start: {}; the game stays silent", SDL_GetError()));
    return nullptr;
  }
  const char* const driverName = SDL_GetCurrentAudioDriver();
  const std::string driver = driverName != nullptr ? driverName : "none";
  // The rate and channel count may change (clips are converted to them) but not the sample format:
  // the gain effect reads signed 16-bit samples.
  if (Mix_OpenAudioDevice(settings.sampleRate, AUDIO_S16SYS, settings.channels, settings.bufferFrames,
                          nullptr, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
    Log::Error(
        fmt::format("audio: the audio device does not open on the \"{}\" driver: {}; the game stays silent",
                    driver, Mix_GetError()));
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  int rate = 0;
  Uint16 format = 0;
  int channels = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  if (format != AUDIO_S16SYS || channels < 1) {
    Log::Error(
        fmt::format("audio: the mixer runs in sample format {:#x} with {} channels, not 16-bit; the game "
                    "stays silent",
                    format, channels));
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }

  outputChannelCount = channels;
  glideStep = 1.0f / std::max(1.0f, kGlideSeconds * static_cast<float>(rate));
  masterGain.store(1);
  for (ChannelMix& mix : channelMixes) mix.busy.store(false);
  Mix_ChannelFinished(OnChannelFinished);
  Mix_AllocateChannels(kFirstChannels);
  mixerOpen = true;
  Log::Info(fmt::format("audio: mixing {} Hz, {} channels, on the \"{}\" driver", rate, channels, driver));

  std::unique_ptr<MixerAudioBackend> backend(new MixerAudioBackend(rate, channels));
  backend->channels_.resize(kFirstChannels);
  return backend;
}

MixerAudioBackend::MixerAudioBackend(int outputRate, int outputChannels)
    : outputRate_(outputRate), outputChannels_(outputChannels) {}

MixerAudioBackend::~MixerAudioBackend() {
  Mix_HaltChannel(-1);
  Mix_ChannelFinished(nullptr);
  for (auto& [clip, cached] : chunks_) Mix_FreeChunk(cached.chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  mixerOpen = false;
}

void MixerAudioBackend::Prepare(const AudioClipRef& clip) {
  if (clip) (void)clip->Samples();
}

VoiceId MixerAudioBackend::Start(const AudioClipRef& clip, float gain, bool loop) {
  if (!clip) return kNoVoice;
  if (clip->SampleCount() == 0) {
    Log::Error(fmt::format("audio: clip \"{}\" has no samples; nothing plays", clip->Name()));
    return kNoVoice;
  }
  Mix_Chunk* chunk = ChunkFor(clip, loop);
  if (chunk == nullptr) return kNoVoice;
  const int channel = FreeChannel();
  if (channel < 0) {
    Log::Error(
        fmt::format("audio: all {} channels are playing; \"{}\" is dropped", kMaxChannels, clip->Name()));
    return kNoVoice;
  }

  Channel& state = channels_[static_cast<std::size_t>(channel)];
  if (state.voice != kNoVoice) voiceChannels_.erase(state.voice);
  state = {};
  // Everything is set up while the channel is silent, so its first buffer already has the right
  // level; picking the channel here rather than with Mix_PlayChannel(-1) is what allows that.
  ChannelMix& mix = channelMixes[static_cast<std::size_t>(channel)];
  mix.gain.store(UnitGain(gain));
  mix.applied.store(UnitGain(gain) * masterGain.load());
  mix.stopping.store(false);
  mix.faded.store(false);
  mix.busy.store(true, std::memory_order_release);
  Mix_UnregisterAllEffects(channel);
  if (Mix_RegisterEffect(channel, ApplyGain, nullptr, &mix) == 0 ||
      Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
    Log::Error(fmt::format("audio: \"{}\" does not start: {}", clip->Name(), Mix_GetError()));
    Mix_UnregisterAllEffects(channel);
    mix.busy.store(false);
    return kNoVoice;
  }
  const VoiceId voice = nextVoice_++;
  state = {voice, clip};
  voiceChannels_.emplace(voice, channel);
  return voice;
}

void MixerAudioBackend::Stop(VoiceId voice) {
  const auto found = voiceChannels_.find(voice);
  if (found == voiceChannels_.end()) return;
  const auto channel = static_cast<std::size_t>(found->second);
  voiceChannels_.erase(found);
  // The clip stays with the channel until the fade has played and the mixer lets the channel go.
  channels_[channel].voice = kNoVoice;
  channelMixes[channel].stopping.store(true);
}

void MixerAudioBackend::SetGain(VoiceId voice, float gain) {
  const auto found = voiceChannels_.find(voice);
  if (found != voiceChannels_.end())
    channelMixes[static_cast<std::size_t>(found->second)].gain.store(UnitGain(gain));
}

bool MixerAudioBackend::IsPlaying(VoiceId voice) const {
  const auto found = voiceChannels_.find(voice);
  return found != voiceChannels_.end() &&
         channelMixes[static_cast<std::size_t>(found->second)].busy.load(std::memory_order_acquire);
}

void MixerAudioBackend::SetMasterVolume(float volume) { masterGain.store(UnitGain(volume)); }

void MixerAudioBackend::SetPaused(bool paused) {
  // -1: every channel; a paused channel keeps its place in the clip.
  if (paused) {
    Mix_Pause(-1);
  } else {
    Mix_Resume(-1);
  }
}

void MixerAudioBackend::Update() {
  ReclaimChannels();
  // A clip nobody holds cannot be on a channel (each channel holds its clip), so its chunk can go.
  std::erase_if(chunks_, [](const auto& entry) {
    if (!entry.second.clip.expired()) return false;
    Mix_FreeChunk(entry.second.chunk);
    return true;
  });
}

Mix_Chunk* MixerAudioBackend::ChunkFor(const AudioClipRef& clip, bool loop) {
  const ChunkKey key{clip.get(), loop};
  if (auto found = chunks_.find(key); found != chunks_.end()) {
    if (!found->second.clip.expired()) return found->second.chunk;
    // A dead clip's chunk under a new clip's address: it plays nowhere, so it can go.
    Mix_FreeChunk(found->second.chunk);
    chunks_.erase(found);
  }
  const std::size_t wrap = loop ? WrapSamples(clip->SampleRate(), outputRate_) : 0;
  const std::vector<std::uint8_t> wav = EncodeWav(*clip, wrap);
  // The mixer keeps its own converted copy: the clip's samples are made again only if it is ever
  // converted again (played the other way, looping or not).
  clip->ReleaseSamples();
  if (wav.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    Log::Error(fmt::format("audio: clip \"{}\" is too long to play", clip->Name()));
    return nullptr;
  }
  Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
  if (chunk == nullptr) {
    Log::Error(fmt::format("audio: clip \"{}\" cannot be converted for the device: {}", clip->Name(),
                           Mix_GetError()));
    return nullptr;
  }
  if (wrap > 0) {
    // Cut the wrapped samples off again: what is left ends where its start continues.
    const std::size_t frameBytes = sizeof(std::int16_t) * static_cast<std::size_t>(outputChannels_);
    const std::size_t cut = wrap * static_cast<std::size_t>(outputRate_) /
                            static_cast<std::size_t>(clip->SampleRate()) * frameBytes;
    if (chunk->alen > 2 * cut) {
      std::memmove(chunk->abuf, chunk->abuf + cut, chunk->alen - 2 * cut);
      chunk->alen -= static_cast<Uint32>(2 * cut);
    }
  }
  // The conversion leaves the sound in a buffer sized for its worst case, four times what sixteen
  // seconds of music take on a stereo device: give back what the converted sound does not fill.
  if (chunk->allocated != 0 && chunk->alen > 0) {
    if (void* fitted = SDL_realloc(chunk->abuf, chunk->alen)) chunk->abuf = static_cast<Uint8*>(fitted);
  }
  chunks_.emplace(key, CachedChunk{clip, chunk});
  return chunk;
}

int MixerAudioBackend::FreeChannel() {
  const auto findFree = [this] {
    for (std::size_t channel = 0; channel < channels_.size(); ++channel) {
      if (!channelMixes[channel].busy.load(std::memory_order_acquire)) return static_cast<int>(channel);
    }
    return -1;
  };
  int channel = findFree();
  if (channel >= 0) return channel;
  ReclaimChannels();  // stopped voices that have faded since the last frame
  channel = findFree();
  if (channel >= 0) return channel;

  const int count = static_cast<int>(channels_.size());
  if (count < kMaxChannels) {
    const int grown = std::min(count * 2, kMaxChannels);
    if (Mix_AllocateChannels(grown) == grown) {
      channels_.resize(static_cast<std::size_t>(grown));
      return count;
    }
  }
  // Every channel is taken: cut short the fade of a voice that was stopped, if there is one.
  for (std::size_t stopped = 0; stopped < channels_.size(); ++stopped) {
    if (channelMixes[stopped].stopping.load()) {
      Mix_HaltChannel(static_cast<int>(stopped));
      ReclaimChannels();
      return static_cast<int>(stopped);
    }
  }
  return -1;
}

void MixerAudioBackend::ReclaimChannels() {
  for (std::size_t channel = 0; channel < channels_.size(); ++channel) {
    ChannelMix& mix = channelMixes[channel];
    if (mix.busy.load(std::memory_order_acquire) && mix.faded.load()) {
      Mix_HaltChannel(static_cast<int>(channel));  // its finished callback clears `busy` before this returns
    }
    Channel& state = channels_[channel];
    if (!mix.busy.load(std::memory_order_acquire) && (state.voice != kNoVoice || state.clip)) {
      if (state.voice != kNoVoice) voiceChannels_.erase(state.voice);
      state = {};
    }
  }
}

}  // namespace platform
