#include "assets/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <span>
#include <vector>

namespace rollway {
namespace {

constexpr int kRate = SoundSynth::kSampleRate;
constexpr double kTau = 2 * std::numbers::pi;

/// One overtone of a timbre: a multiple of the note's frequency, its level, and how much faster
/// than the note it dies away (bright overtones fading first is what makes a tone soft).
struct Partial {
  float ratio;
  float amplitude;
  float decay = 0;  // extra, per second
};

constexpr Partial kSine[] = {{1, 1}};
/// Round and a little bright: a music-box pluck.
constexpr Partial kBell[] = {{1, 1}, {2, 0.28f, 5}, {3, 0.1f, 9}, {4.2f, 0.04f, 14}};
/// Soft and full, for pads and bass.
constexpr Partial kWarm[] = {{1, 1}, {2, 0.22f, 1}, {3, 0.07f, 2}};
/// The pad: a pure tone and a copy a hair sharp, drifting slowly in and out of phase (a shimmer).
constexpr Partial kPad[] = {{1, 1}, {1.003f, 0.8f}};
/// The music's arpeggio: a lighter bell, since it plays all the time.
constexpr Partial kMusicBox[] = {{1, 1}, {2, 0.25f, 5}, {3, 0.08f, 9}};
/// The music's bass: round, with just enough overtone to be heard on small speakers.
constexpr Partial kBass[] = {{1, 1}, {2, 0.35f, 1}};
/// Odd overtones only: a hollow, gentle "no".
constexpr Partial kHollow[] = {{1, 1}, {3, 0.16f, 6}, {5, 0.05f, 10}};

/// One note. Every note rises from and falls back to silence along half a cosine, so nothing
/// starts or ends with a step (a step is a click).
struct Note {
  float start;   // seconds into the clip
  float length;  // seconds, release included
  float hz;
  float gain;
  std::span<const Partial> timbre = kSine;
  float decay = 0;  // exponential, per second; 0 holds the level
  float attack = 0.005f;
  float release = 0.03f;
  float glideTo = 0;  // Hz reached at the end (an even, exponential glide); 0 keeps the pitch
};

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

/// Adds `note` into `samples`. With `wrap`, whatever runs past either end comes round from the
/// other, so a loop made this way joins without a seam.
void Add(std::vector<float>& samples, const Note& note, bool wrap = false) {
  const auto size = static_cast<long>(samples.size());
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
  float* out = samples.data();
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

std::vector<float> Silence(float seconds) {
  return std::vector<float>(static_cast<std::size_t>(std::lround(seconds * kRate)), 0.0f);
}

std::vector<float> Render(float seconds, std::initializer_list<Note> notes) {
  std::vector<float> samples = Silence(seconds);
  for (const Note& note : notes) Add(samples, note);
  return samples;
}

/// A deep, dull burst of noise: white noise through two low-pass stages whose cut-off falls as the
/// sound dies, so it starts as a crack and ends as a rumble. Fixed seed: the same sound every run.
void AddRumble(std::vector<float>& samples, float gain, float decay) {
  std::uint32_t state = 0x2545F491u;
  float low = 0;
  float lower = 0;
  const std::size_t count = samples.size();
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
    samples[i] += gain * lower * static_cast<float>(shape) * std::exp(-decay * t);
  }
}

/// Scales to `peak`: every clip sits at a known, gentle level and none comes near clipping.
platform::AudioClipRef Clip(const char* name, std::vector<float> samples, float peak) {
  float loudest = 0;
  for (float sample : samples) loudest = std::max(loudest, std::abs(sample));
  if (loudest > 0) {
    for (float& sample : samples) sample *= peak / loudest;
  }
  return platform::AudioClip::FromSamples(name, std::move(samples), kRate);
}

// Notes of the scale, in Hz.
constexpr float kF2 = 87.31f, kG2 = 98.00f, kA2 = 110.00f, kC3 = 130.81f;
constexpr float kB3 = 246.94f, kC4 = 261.63f, kD4 = 293.66f, kE4 = 329.63f, kF4 = 349.23f, kG4 = 392.00f,
                kA4 = 440.00f, kB4 = 493.88f;
constexpr float kC5 = 523.25f, kD5 = 587.33f, kE5 = 659.26f, kG5 = 783.99f, kA5 = 880.00f, kB5 = 987.77f;
constexpr float kC6 = 1046.50f, kE6 = 1318.51f, kG6 = 1567.98f, kB6 = 1975.53f;

}  // namespace

const platform::AudioClipRef& SoundSynth::Music() {
  static const platform::AudioClipRef clip = [] {
    // Four bars of four slow beats (C – Am – F – G): a soft pad, a round bass on the first and third
    // beats and a music-box arpeggio in eighths. Rendered round a ring of exactly sixteen seconds
    // (a whole number of samples at any common rate), so the end runs on into the start.
    constexpr float kBar = 4;
    struct Chord {
      float bass;
      float pad[3];
      float arpeggio[4];
    };
    const Chord chords[] = {
        {kC3, {kE4, kG4, kB4}, {kC5, kE5, kG5, kB5}},
        {kA2, {kC4, kE4, kA4}, {kA4, kC5, kE5, kG5}},
        {kF2, {kC4, kF4, kA4}, {kF4, kA4, kC5, kE5}},
        {kG2, {kB3, kD4, kG4}, {kG4, kB4, kD5, kA5}},
    };
    constexpr int kArpeggio[8] = {0, 1, 2, 3, 2, 1, 2, 1};
    constexpr float kAccent[8] = {1.0f, 0.55f, 0.75f, 0.6f, 0.85f, 0.5f, 0.7f, 0.5f};

    std::vector<float> samples = Silence(4 * kBar);
    for (int bar = 0; bar < 4; ++bar) {
      const Chord& chord = chords[bar];
      const float at = static_cast<float>(bar) * kBar;
      for (float hz : chord.pad) {
        // Swells in just before the bar and fades under the next chord.
        Add(samples,
            {.start = at - 0.3f,
             .length = kBar + 1.3f,
             .hz = hz,
             .gain = 0.06f,
             .timbre = kPad,
             .attack = 1.0f,
             .release = 1.3f},
            true);
      }
      for (int beat : {0, 2}) {
        Add(samples,
            {.start = at + static_cast<float>(beat),
             .length = 2.2f,
             .hz = chord.bass,
             .gain = 0.3f,
             .timbre = kBass,
             .decay = 0.8f,
             .attack = 0.02f,
             .release = 0.5f},
            true);
      }
      for (int step = 0; step < 8; ++step) {
        Add(samples,
            {.start = at + 0.5f * static_cast<float>(step),
             .length = 1.0f,
             .hz = chord.arpeggio[kArpeggio[step]],
             .gain = 0.1f * kAccent[step],
             .timbre = kMusicBox,
             .decay = 3,
             .attack = 0.006f,
             .release = 0.3f},
            true);
      }
    }
    return Clip("Music", std::move(samples), 0.6f);
  }();
  return clip;
}

const platform::AudioClipRef& SoundSynth::Click() {
  static const auto clip = Clip("Click",
                                Render(0.06f, {{.start = 0,
                                                .length = 0.05f,
                                                .hz = 1200,
                                                .gain = 1,
                                                .timbre = kBell,
                                                .decay = 40,
                                                .attack = 0.004f,
                                                .release = 0.02f,
                                                .glideTo = 900}}),
                                0.35f);
  return clip;
}

const platform::AudioClipRef& SoundSynth::CollectGem() {
  // Played at a third of full volume and very often: bright, short and sweet.
  static const auto clip = Clip(
      "CollectGem",
      Render(0.36f, {{.start = 0, .length = 0.16f, .hz = kE6, .gain = 0.8f, .timbre = kBell, .decay = 14},
                     {.start = 0.06f,
                      .length = 0.29f,
                      .hz = kB6,
                      .gain = 0.7f,
                      .timbre = kBell,
                      .decay = 9,
                      .release = 0.12f}}),
      0.6f);
  return clip;
}

const platform::AudioClipRef& SoundSynth::BallExplosion() {
  static const auto clip = [] {
    std::vector<float> samples = Silence(1.0f);
    AddRumble(samples, 1.0f, 3.5f);
    Add(samples, {.start = 0,
                  .length = 0.7f,
                  .hz = 110,
                  .gain = 0.5f,
                  .timbre = kWarm,
                  .decay = 4,
                  .attack = 0.004f,
                  .release = 0.25f,
                  .glideTo = 40});
    return Clip("BallExplosion", std::move(samples), 0.6f);
  }();
  return clip;
}

const platform::AudioClipRef& SoundSynth::NextLevel() {
  // A rising major arpeggio ending on a held octave.
  static const auto clip = Clip(
      "NextLevel",
      Render(0.95f, {{.start = 0, .length = 0.3f, .hz = kC5, .gain = 0.6f, .timbre = kBell, .decay = 6},
                     {.start = 0.09f, .length = 0.3f, .hz = kE5, .gain = 0.6f, .timbre = kBell, .decay = 6},
                     {.start = 0.18f, .length = 0.3f, .hz = kG5, .gain = 0.6f, .timbre = kBell, .decay = 6},
                     {.start = 0.27f,
                      .length = 0.67f,
                      .hz = kC6,
                      .gain = 0.7f,
                      .timbre = kBell,
                      .decay = 3.5f,
                      .release = 0.25f}}),
      0.5f);
  return clip;
}

const platform::AudioClipRef& SoundSynth::Rewarded() {
  // A sparkling chord, one note after another, left to ring.
  static const auto clip = Clip(
      "Rewarded",
      Render(1.2f,
             {{.start = 0, .length = 1.0f, .hz = kG5, .gain = 0.5f, .timbre = kBell, .decay = 3},
              {.start = 0.08f, .length = 1.0f, .hz = kB5, .gain = 0.45f, .timbre = kBell, .decay = 3},
              {.start = 0.16f, .length = 1.0f, .hz = kD5 * 2, .gain = 0.45f, .timbre = kBell, .decay = 3},
              {.start = 0.24f,
               .length = 0.95f,
               .hz = kG6,
               .gain = 0.4f,
               .timbre = kBell,
               .decay = 3,
               .release = 0.3f}}),
      0.5f);
  return clip;
}

const platform::AudioClipRef& SoundSynth::UnlockBall() {
  // A soft upward sweep that lands on a bright third.
  static const auto clip = Clip("UnlockBall",
                                Render(0.9f, {{.start = 0,
                                               .length = 0.28f,
                                               .hz = kG4,
                                               .gain = 0.4f,
                                               .timbre = kWarm,
                                               .attack = 0.03f,
                                               .release = 0.08f,
                                               .glideTo = kG5},
                                              {.start = 0.24f,
                                               .length = 0.65f,
                                               .hz = kC6,
                                               .gain = 0.55f,
                                               .timbre = kBell,
                                               .decay = 4,
                                               .release = 0.2f},
                                              {.start = 0.24f,
                                               .length = 0.65f,
                                               .hz = kE6,
                                               .gain = 0.4f,
                                               .timbre = kBell,
                                               .decay = 4,
                                               .release = 0.2f}}),
                                0.5f);
  return clip;
}

const platform::AudioClipRef& SoundSynth::PickBall() {
  static const auto clip =
      Clip("PickBall",
           Render(0.3f, {{.start = 0, .length = 0.12f, .hz = kA5, .gain = 0.6f, .timbre = kBell, .decay = 16},
                         {.start = 0.07f,
                          .length = 0.22f,
                          .hz = kE6,
                          .gain = 0.6f,
                          .timbre = kBell,
                          .decay = 10,
                          .release = 0.08f}}),
           0.45f);
  return clip;
}

const platform::AudioClipRef& SoundSynth::NoEnoughGem() {
  // Two low, hollow notes falling: a polite "no" rather than a buzzer.
  static const auto clip = Clip("NoEnoughGem",
                                Render(0.45f, {{.start = 0,
                                                .length = 0.18f,
                                                .hz = kE4,
                                                .gain = 0.6f,
                                                .timbre = kHollow,
                                                .decay = 6,
                                                .attack = 0.008f,
                                                .release = 0.05f},
                                               {.start = 0.15f,
                                                .length = 0.29f,
                                                .hz = kC4,
                                                .gain = 0.6f,
                                                .timbre = kHollow,
                                                .decay = 5,
                                                .attack = 0.008f,
                                                .release = 0.1f}}),
                                0.45f);
  return clip;
}

const platform::AudioClipRef& SoundSynth::BuyItem() {
  // A coin: two quick notes a fourth apart.
  static const auto clip =
      Clip("BuyItem",
           Render(0.4f, {{.start = 0, .length = 0.1f, .hz = kB5, .gain = 0.6f, .timbre = kBell, .decay = 18},
                         {.start = 0.07f,
                          .length = 0.32f,
                          .hz = kE6,
                          .gain = 0.6f,
                          .timbre = kBell,
                          .decay = 8,
                          .release = 0.1f}}),
           0.5f);
  return clip;
}

}  // namespace rollway
