#include "assets/SampleBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace rollway {
namespace {

constexpr int kRate = SampleBuffer::kSampleRate;
constexpr double kTau = 2 * std::numbers::pi;

/// Half a cosine from 0 up to 1 over `count` steps: rise[j] = ½ − ½·cos(π·j / count), j = 0…count.
std::vector<double> Rise(long count) {
  std::vector<double> rise(static_cast<std::size_t>(std::max(count, 0L)) + 1, 1.0);
  if (count <= 0) return rise;
  // A turning phasor: a few multiplies a step instead of a cosine.
  const double turnRe = std::cos(std::numbers::pi / static_cast<double>(count));
  const double turnIm = std::sin(std::numbers::pi / static_cast<double>(count));
  double re = 1;
  double im = 0;
  for (double& value : rise) {
    value = 0.5 - 0.5 * re;
    const double nextRe = re * turnRe - im * turnIm;
    im = re * turnIm + im * turnRe;
    re = nextRe;
  }
  return rise;
}

}  // namespace

namespace {

std::size_t SampleCountFor(float seconds) { return static_cast<std::size_t>(std::lround(seconds * kRate)); }

}  // namespace

SampleBuffer::SampleBuffer(float seconds) : samples_(SampleCountFor(seconds), 0.0f) {}

SampleBuffer::SampleBuffer(float seconds, std::initializer_list<SynthNote> notes) : SampleBuffer(seconds) {
  for (const SynthNote& note : notes) Add(note);
}

void SampleBuffer::Add(const SynthNote& note) { Mix(note, false); }

void SampleBuffer::AddLooped(const SynthNote& note) { Mix(note, true); }

void SampleBuffer::Mix(const SynthNote& note, bool wrap) {
  const auto size = static_cast<long>(samples_.size());
  const long first = std::lround(note.start * kRate);
  const long count = std::lround(note.length * kRate);
  if (size == 0 || count <= 0) return;

  // The note's shape, shared by its partials: half a cosine up, hold, half a cosine down to zero.
  std::vector<double> shape(static_cast<std::size_t>(count), 1.0);
  const long attack = std::min(std::lround(note.attack * kRate), count);
  const long release = std::min(std::lround(note.release * kRate), count);
  const std::vector<double> rise = Rise(attack);
  const std::vector<double> fall = Rise(release);
  for (long i = 0; i < attack; ++i) shape[static_cast<std::size_t>(i)] *= rise[static_cast<std::size_t>(i)];
  for (long j = 1; j <= release; ++j) {
    shape[static_cast<std::size_t>(count - j)] *= fall[static_cast<std::size_t>(j - 1)];
  }

  const double glide =
      note.glideTo > 0 ? std::pow(note.glideTo / note.hz, 1.0 / static_cast<double>(count)) : 1;
  const long start = wrap ? ((first % size) + size) % size : first;
  const double* shaped = shape.data();
  float* out = samples_.data();
  for (const Partial& partial : note.timbre) {
    double hz = note.hz * partial.ratio;
    // Above what the rate can carry, a partial folds back as a wrong pitch: leave it out.
    if (std::max(hz, static_cast<double>(note.glideTo) * partial.ratio) > 0.45 * kRate) continue;
    // A turning phasor with a shrinking level: a few multiplies a sample instead of a sine and an
    // exponential (written out, as std::complex's multiply checks for infinities). This runs for
    // every sample of every partial of the music, so it is kept to plain arithmetic.
    double re = 1;
    double im = 0;
    double turnRe = std::cos(kTau * hz / kRate);
    double turnIm = std::sin(kTau * hz / kRate);
    double level = note.gain * partial.amplitude;
    const double decay = std::exp(-(note.decay + partial.decay) / kRate);
    long index = start;
    for (long i = 0; i < count; ++i, ++index) {
      if (wrap && index == size) index = 0;
      if (index >= 0 && index < size) out[index] += static_cast<float>(level * shaped[i] * im);
      const double nextRe = re * turnRe - im * turnIm;
      im = re * turnIm + im * turnRe;
      re = nextRe;
      level *= decay;
      if (glide != 1) {
        hz *= glide;
        turnRe = std::cos(kTau * hz / kRate);
        turnIm = std::sin(kTau * hz / kRate);
      }
    }
  }
}

void SampleBuffer::AddRumble(float gain, float decay) {
  // White noise through two low-pass stages whose cut-off falls as the sound dies. Fixed seed.
  std::uint32_t state = 0x2545F491u;
  float low = 0;
  float lower = 0;
  const std::size_t count = samples_.size();
  const std::vector<double> rise = Rise(std::min<long>(std::lround(0.004 * kRate), static_cast<long>(count)));
  const std::vector<double> fall = Rise(std::min<long>(std::lround(0.15 * kRate), static_cast<long>(count)));
  for (std::size_t i = 0; i < count; ++i) {
    state = state * 1664525u + 1013904223u;
    const float white = static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2 - 1;
    const float t = static_cast<float>(i) / kRate;
    const float cutoff = 0.02f + 0.3f * std::exp(-6 * t);  // per-sample smoothing factor
    low += (white - low) * cutoff;
    lower += (low - lower) * cutoff;
    const double shape =
        (i < rise.size() ? rise[i] : 1.0) * (count - i <= fall.size() ? fall[count - i - 1] : 1.0);
    samples_[i] += gain * lower * static_cast<float>(shape) * std::exp(-decay * t);
  }
}

void SampleBuffer::ScaleToPeak(float peak) {
  float loudest = 0;
  for (float sample : samples_) loudest = std::max(loudest, std::abs(sample));
  if (loudest > 0) {
    for (float& sample : samples_) sample *= peak / loudest;
  }
}

platform::AudioClipRef SampleBuffer::ToClip(const char* name, float peak) && {
  ScaleToPeak(peak);
  return platform::AudioClip::FromSamples(name, std::move(samples_), kRate);
}

platform::AudioClipRef SampleBuffer::Deferred(const char* name, float seconds, float peak,
                                              std::function<void(SampleBuffer&)> fill) {
  return platform::AudioClip::Deferred(name, SampleCountFor(seconds), kRate,
                                       [seconds, peak, fill = std::move(fill)] {
                                         SampleBuffer buffer(seconds);
                                         fill(buffer);
                                         buffer.ScaleToPeak(peak);
                                         return std::move(buffer.samples_);
                                       });
}

platform::AudioClipRef SampleBuffer::Deferred(const char* name, float seconds, float peak,
                                              std::initializer_list<SynthNote> notes) {
  return Deferred(name, seconds, peak, [notes = std::vector<SynthNote>(notes)](SampleBuffer& buffer) {
    for (const SynthNote& note : notes) buffer.Add(note);
  });
}

}  // namespace rollway
