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
#include <vector>

#include "platform/core/Log.h"

namespace platform {
namespace {

constexpr int kFirstChannels = 32;
constexpr int kMaxChannels = 256;
/// Long enough to hide a step in level, short enough that a stop sounds immediate.
constexpr float kGlideSeconds = 0.005f;
/// How long a loop takes to come in from silence: slow enough that even a quiet, slow passage (the
/// music's opening pad) rises more gently than it moves by itself.
constexpr float kLoopFadeInSeconds = 0.04f;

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
  /// Where the voice sits between the speakers, −1 to 1 (see `AudioBackend::Start`).
  std::atomic<float> pan{0};
  /// How far `applied` moves a frame: the fade-in's step until the loop is in, then the glide's.
  std::atomic<float> step{1};
};

std::array<ChannelMix, kMaxChannels> channelMixes;
std::atomic<float> masterGain{1};
/// While the game is held every voice glides to silence; the main thread then pauses the mixer.
std::atomic<bool> holding{false};
// Written by `Open` before any channel carries the effect; read by the mixer's thread in `ApplyGain`.
int outputChannelCount = 2;
float glideStep = 1;
float fadeInStep = 1;
bool mixerOpen = false;

void SDLCALL OnChannelFinished(int channel) {
  // Runs on the mixer's thread (or inside a halt on the main thread) with SDL_mixer's lock held:
  // only an atomic store here, the bookkeeping waits for the main thread.
  if (channel >= 0 && channel < kMaxChannels)
    channelMixes[channel].busy.store(false, std::memory_order_release);
}

/// How loud a voice at `pan` is on the left and the right speaker: the far side turned down, the
/// near one at full level, so a centred voice is unchanged.
std::array<float, 2> SpeakerLevels(float pan) {
  const float clamped = pan > 0 ? std::min(pan, 1.0f) : std::max(pan, -1.0f);  // NaN is the middle
  return {std::min(1.0f, 1.0f - clamped), std::min(1.0f, 1.0f + clamped)};
}

/// SDL_mixer effect on the channel's copy of its samples (signed 16-bit, interleaved) before they are
/// mixed: scales them by the voice's gain and the master volume, gliding to a new value, and by its
/// place between the first two speakers.
void SDLCALL ApplyGain(int, void* stream, int length, void* data) {
  ChannelMix& mix = *static_cast<ChannelMix*>(data);
  const bool stopping = mix.stopping.load(std::memory_order_relaxed);
  const bool silent = stopping || holding.load(std::memory_order_relaxed);
  const float target =
      silent ? 0.0f : mix.gain.load(std::memory_order_relaxed) * masterGain.load(std::memory_order_relaxed);
  float applied = mix.applied.load(std::memory_order_relaxed);
  float step = mix.step.load(std::memory_order_relaxed);
  std::array<float, 2> speakers{1, 1};
  if (outputChannelCount >= 2) speakers = SpeakerLevels(mix.pan.load(std::memory_order_relaxed));
  const bool centred = speakers[0] == 1.0f && speakers[1] == 1.0f;
  auto* samples = static_cast<std::int16_t*>(stream);
  const int frames = length / static_cast<int>(sizeof(std::int16_t)) / outputChannelCount;
  for (int frame = 0; frame < frames; ++frame) {
    if (applied != target) {
      applied = applied < target ? std::min(applied + step, target) : std::max(applied - glideStep, target);
      if (applied == target) step = glideStep;
    }
    if (applied == 1.0f && centred) continue;
    for (int channel = 0; channel < outputChannelCount; ++channel) {
      std::int16_t& sample = samples[frame * outputChannelCount + channel];
      const float level = channel < 2 ? applied * speakers[static_cast<std::size_t>(channel)] : applied;
      sample = static_cast<std::int16_t>(std::lround(static_cast<float>(sample) * level));
    }
  }
  mix.applied.store(applied, std::memory_order_relaxed);
  mix.step.store(step, std::memory_order_relaxed);
  if (stopping && applied == 0.0f) mix.faded.store(true, std::memory_order_relaxed);
}

float UnitGain(float gain) { return gain > 0 ? std::min(gain, 1.0f) : 0.0f; }  // NaN is silence

/// How many clip samples of context to convert beside a stretch: enough for the resampler's filter
/// to see the stretch's real neighbours instead of silence, and a whole number of device frames after
/// conversion, so exactly the context can be cut off again.
std::size_t ContextSamples(int clipRate, int deviceRate) {
  constexpr std::size_t kFilterReach = 32;
  const auto unit = static_cast<std::size_t>(clipRate / std::gcd(clipRate, deviceRate));
  return unit * ((kFilterReach + unit - 1) / unit);
}

/// The clip converted to the device's rate, channels and 16-bit samples, with `wrap` samples of its
/// end put before it and of its start after it (wrapping round a clip shorter than that). It is
/// converted a stretch at a time, each with its neighbours on both sides as context that is cut off
/// again, so the joins are as smooth as SDL's resampler makes anything, and converting a long clip
/// (the music) needs the converted sound and a few stretches more, not the several times the whole
/// clip's size that SDL's conversion of it in one piece takes. The buffer is SDL's (SDL_malloc), for
/// the chunk to own. Empty when SDL refuses.
struct Converted {
  Uint8* bytes = nullptr;
  std::size_t size = 0;
};

Converted Convert(const AudioClip& clip, std::size_t wrap, int deviceRate, int deviceChannels) {
  const std::span<const float> samples = clip.Samples();
  const auto clipRate = static_cast<std::size_t>(clip.SampleRate());
  const auto rate = static_cast<std::size_t>(deviceRate);
  const std::size_t count = samples.size() + 2 * wrap;
  const std::size_t frameBytes = sizeof(std::int16_t) * static_cast<std::size_t>(deviceChannels);
  // Stretches and context of a whole number of the rates' common period, each converting to a
  // whole number of device frames (22050 to 48000 Hz: 147 clip samples make 320 frames).
  const std::size_t context = ContextSamples(clip.SampleRate(), deviceRate);
  const std::size_t unit = clipRate / std::gcd(clipRate, rate);
  const std::size_t stretch = unit * std::max<std::size_t>(1, 16384 / unit);
  // Sample `i` of what is converted: the clip from `wrap` before its start round to `wrap` after
  // its end, silence outside that.
  const std::size_t first = (samples.size() - wrap % samples.size()) % samples.size();
  const auto source = [&](std::ptrdiff_t i) {
    if (i < 0 || static_cast<std::size_t>(i) >= count) return 0.0f;
    return std::clamp(samples[(first + static_cast<std::size_t>(i)) % samples.size()], -1.0f, 1.0f);
  };

  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, clip.SampleRate(), AUDIO_S16SYS,
                        static_cast<Uint8>(deviceChannels), deviceRate) < 0) {
    return {};
  }
  const std::size_t total = count * rate / clipRate * frameBytes;
  Converted out{static_cast<Uint8*>(SDL_malloc(std::max<std::size_t>(total, 1))), 0};
  if (out.bytes == nullptr) return {};
  std::vector<Uint8> work;
  for (std::size_t begin = 0; begin < count; begin += stretch) {
    const std::size_t length = std::min(stretch, count - begin);
    const std::size_t inputs = context + length + context;
    work.assign(inputs * sizeof(float) * static_cast<std::size_t>(std::max(cvt.len_mult, 1)), 0);
    auto* input = reinterpret_cast<float*>(work.data());
    for (std::size_t i = 0; i < inputs; ++i)
      input[i] = source(static_cast<std::ptrdiff_t>(begin + i) - static_cast<std::ptrdiff_t>(context));
    cvt.buf = work.data();
    cvt.len = static_cast<int>(inputs * sizeof(float));
    if (SDL_ConvertAudio(&cvt) < 0) {
      SDL_free(out.bytes);
      return {};
    }
    // The stretch's own frames: its context's cut off on either side.
    const std::size_t skip = context * rate / clipRate * frameBytes;
    const std::size_t keep =
        std::min((begin + length) * rate / clipRate * frameBytes - out.size, total - out.size);
    if (static_cast<std::size_t>(cvt.len_cvt) < skip + keep) {
      SDL_free(out.bytes);
      return {};
    }
    std::memcpy(out.bytes + out.size, work.data() + skip, keep);
    out.size += keep;
  }
  return out;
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
  fadeInStep = 1.0f / std::max(1.0f, kLoopFadeInSeconds * static_cast<float>(rate));
  masterGain.store(1);
  holding.store(false);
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

VoiceId MixerAudioBackend::Start(const AudioClipRef& clip, float gain, bool loop, float pan) {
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
  // level; picking the channel here rather than with Mix_PlayChannel(-1) is what allows that. A
  // loop begins mid-sound (its end runs on into its start, so its first sample need not be near
  // zero): it glides in from silence instead of starting with a step. A one-shot's notes rise from
  // silence by themselves and start at once, so a hit is heard when it happens.
  ChannelMix& mix = channelMixes[static_cast<std::size_t>(channel)];
  mix.gain.store(UnitGain(gain));
  mix.applied.store(loop || holding.load() ? 0.0f : UnitGain(gain) * masterGain.load());
  mix.step.store(loop ? fadeInStep : glideStep);
  mix.pan.store(std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f);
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
  // Held: every voice glides to silence first and the mixer pauses at the next update, once the
  // fade has played; let go: the mixer goes on and every voice glides back in where it was.
  holding.store(paused);
  if (!paused && mixerPaused_) {
    Mix_Resume(-1);  // -1: every channel; a paused channel kept its place in the clip
    mixerPaused_ = false;
  }
}

void MixerAudioBackend::Update() {
  if (holding.load() && !mixerPaused_ && Faded()) {
    Mix_Pause(-1);
    mixerPaused_ = true;
  }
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
  const std::size_t wrap = loop ? ContextSamples(clip->SampleRate(), outputRate_) : 0;
  Converted converted = Convert(*clip, wrap, outputRate_, outputChannels_);
  // The mixer keeps its own converted copy: the clip's samples are made again only if it is ever
  // converted again (played the other way, looping or not).
  clip->ReleaseSamples();
  if (converted.bytes == nullptr) {
    Log::Error(fmt::format("audio: clip \"{}\" cannot be converted for the device: {}", clip->Name(),
                           SDL_GetError()));
    return nullptr;
  }
  std::size_t begin = 0;
  if (wrap > 0) {
    // Cut the wrapped samples off again: what is left ends where its start continues.
    const std::size_t frameBytes = sizeof(std::int16_t) * static_cast<std::size_t>(outputChannels_);
    const std::size_t cut = wrap * static_cast<std::size_t>(outputRate_) /
                            static_cast<std::size_t>(clip->SampleRate()) * frameBytes;
    if (converted.size > 2 * cut) {
      begin = cut;
      converted.size -= 2 * cut;
    }
  }
  if (begin > 0) std::memmove(converted.bytes, converted.bytes + begin, converted.size);
  if (converted.size > std::numeric_limits<Uint32>::max()) {
    Log::Error(fmt::format("audio: clip \"{}\" is too long to play", clip->Name()));
    SDL_free(converted.bytes);
    return nullptr;
  }
  // Already in the device's format: the mixer takes the samples as they are.
  Mix_Chunk* chunk = Mix_QuickLoad_RAW(converted.bytes, static_cast<Uint32>(converted.size));
  if (chunk == nullptr) {
    Log::Error(
        fmt::format("audio: clip \"{}\" cannot be handed to the mixer: {}", clip->Name(), Mix_GetError()));
    SDL_free(converted.bytes);
    return nullptr;
  }
  // The chunk owns the buffer from here: freeing the chunk frees it (SDL_free).
  chunk->allocated = 1;
  chunks_.emplace(key, CachedChunk{clip, chunk});
  return chunk;
}

bool MixerAudioBackend::Faded() const {
  for (std::size_t channel = 0; channel < channels_.size(); ++channel) {
    const ChannelMix& mix = channelMixes[channel];
    if (mix.busy.load(std::memory_order_acquire) && mix.applied.load() != 0.0f) return false;
  }
  return true;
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
