#include "assets/SoundSynth.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <vector>

namespace rollway {
namespace {

constexpr float kTau = 2 * std::numbers::pi_v<float>;

/// One note: a frequency glide with a quick attack and an exponential decay.
struct Note {
  float start;     // seconds
  float length;    // seconds
  float fromHz;
  float toHz;
  float gain;
  float harmonics;  // 0 pure sine, up to 1 brighter
};

std::vector<float> Render(float seconds, std::initializer_list<Note> notes) {
  std::vector<float> samples(static_cast<std::size_t>(seconds * SoundSynth::kSampleRate), 0.0f);
  for (const Note& note : notes) {
    const auto first = static_cast<std::size_t>(note.start * SoundSynth::kSampleRate);
    const auto count = static_cast<std::size_t>(note.length * SoundSynth::kSampleRate);
    float phase = 0;
    for (std::size_t i = 0; i < count && first + i < samples.size(); ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(count);
      const float hz = note.fromHz + (note.toHz - note.fromHz) * t;
      phase += kTau * hz / SoundSynth::kSampleRate;
      const float attack = std::min(1.0f, static_cast<float>(i) / (0.005f * SoundSynth::kSampleRate));
      const float envelope = attack * std::exp(-4.0f * t) * (1 - t);
      const float tone = std::sin(phase) + note.harmonics * 0.5f * std::sin(2 * phase) +
                         note.harmonics * 0.25f * std::sin(3 * phase);
      samples[first + i] += note.gain * envelope * tone;
    }
  }
  for (float& s : samples) s = std::tanh(s);  // soft limit: overlapping notes never clip hard
  return samples;
}

std::vector<float> Noise(float seconds, float gain) {
  std::vector<float> samples(static_cast<std::size_t>(seconds * SoundSynth::kSampleRate));
  std::uint32_t state = 0x12345678u;  // fixed: the same sound every run
  float low = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    state = state * 1664525u + 1013904223u;
    const float white = static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2 - 1;
    low += (white - low) * 0.15f;  // a rumble rather than a hiss
    const float t = static_cast<float>(i) / static_cast<float>(samples.size());
    samples[i] = gain * low * std::exp(-5.0f * t);
  }
  return samples;
}

platform::AudioClipRef Clip(const char* name, std::vector<float> samples) {
  return platform::AudioClip::FromSamples(name, std::move(samples), SoundSynth::kSampleRate);
}

}  // namespace

const platform::AudioClipRef& SoundSynth::Music() {
  static const platform::AudioClipRef clip = [] {
    // Eight bars of a calm arpeggio over a bass line, two seconds a bar, looping seamlessly.
    const float chords[4][3] = {{220.0f, 277.2f, 329.6f}, {196.0f, 246.9f, 293.7f},
                                {174.6f, 220.0f, 261.6f}, {196.0f, 246.9f, 293.7f}};
    std::vector<float> samples(static_cast<std::size_t>(16.0f * kSampleRate), 0.0f);
    for (int bar = 0; bar < 8; ++bar) {
      const float* chord = chords[bar % 4];
      for (int step = 0; step < 8; ++step) {
        const float hz = chord[step % 3] * (step >= 4 ? 2.0f : 1.0f);
        auto note = Render(0.5f, {{0, 0.45f, hz, hz, 0.18f, 0.3f}});
        const auto at = static_cast<std::size_t>((bar * 2.0f + step * 0.25f) * kSampleRate);
        for (std::size_t i = 0; i < note.size() && at + i < samples.size(); ++i) samples[at + i] += note[i];
      }
      auto bass = Render(2.0f, {{0, 1.9f, chord[0] / 2, chord[0] / 2, 0.25f, 0.6f}});
      const auto at = static_cast<std::size_t>(bar * 2.0f * kSampleRate);
      for (std::size_t i = 0; i < bass.size() && at + i < samples.size(); ++i) samples[at + i] += bass[i];
    }
    return Clip("Music", std::move(samples));
  }();
  return clip;
}

const platform::AudioClipRef& SoundSynth::Click() {
  static const auto clip = Clip("Click", Render(0.06f, {{0, 0.05f, 1400, 900, 0.5f, 0.2f}}));
  return clip;
}
const platform::AudioClipRef& SoundSynth::CollectGem() {
  static const auto clip =
      Clip("CollectGem", Render(0.25f, {{0, 0.12f, 1318.5f, 1318.5f, 0.5f, 0.1f}, {0.06f, 0.18f, 1975.5f, 1975.5f, 0.4f, 0.1f}}));
  return clip;
}
const platform::AudioClipRef& SoundSynth::BallExplosion() {
  static const auto clip = [] {
    auto samples = Noise(0.8f, 0.9f);
    auto thump = Render(0.8f, {{0, 0.5f, 120, 40, 0.8f, 0.5f}});
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = std::tanh(samples[i] + thump[i]);
    return Clip("BallExplosion", std::move(samples));
  }();
  return clip;
}
const platform::AudioClipRef& SoundSynth::NextLevel() {
  static const auto clip = Clip("NextLevel", Render(0.6f, {{0, 0.15f, 523.3f, 523.3f, 0.4f, 0.3f},
                                                           {0.12f, 0.15f, 659.3f, 659.3f, 0.4f, 0.3f},
                                                           {0.24f, 0.35f, 784.0f, 784.0f, 0.45f, 0.3f}}));
  return clip;
}
const platform::AudioClipRef& SoundSynth::Rewarded() {
  static const auto clip = Clip("Rewarded", Render(0.8f, {{0, 0.2f, 784.0f, 784.0f, 0.4f, 0.2f},
                                                          {0.15f, 0.2f, 987.8f, 987.8f, 0.4f, 0.2f},
                                                          {0.3f, 0.45f, 1568.0f, 1568.0f, 0.4f, 0.2f}}));
  return clip;
}
const platform::AudioClipRef& SoundSynth::UnlockBall() {
  static const auto clip = Clip("UnlockBall", Render(0.5f, {{0, 0.45f, 400, 900, 0.45f, 0.4f}}));
  return clip;
}
const platform::AudioClipRef& SoundSynth::PickBall() {
  static const auto clip = Clip("PickBall", Render(0.2f, {{0, 0.18f, 660, 880, 0.45f, 0.2f}}));
  return clip;
}
const platform::AudioClipRef& SoundSynth::NoEnoughGem() {
  static const auto clip = Clip("NoEnoughGem", Render(0.35f, {{0, 0.3f, 220, 160, 0.5f, 0.8f}}));
  return clip;
}
const platform::AudioClipRef& SoundSynth::BuyItem() {
  static const auto clip = Clip("BuyItem", Render(0.3f, {{0, 0.1f, 880, 880, 0.4f, 0.3f}, {0.08f, 0.2f, 1174.7f, 1174.7f, 0.4f, 0.3f}}));
  return clip;
}

}  // namespace rollway
