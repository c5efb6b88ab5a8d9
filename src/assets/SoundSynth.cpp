#include "assets/SoundSynth.h"

#include "assets/NoteNames.h"
#include "assets/SampleBuffer.h"

namespace rollway {
namespace {

using namespace notes;
using namespace timbres;

// The music: four bars of 4/4 at 60 beats a minute (C – Am – F – G), played round a ring of
// exactly sixteen seconds (a whole number of samples at any common rate), so the end runs on into
// the start. A soft pad holds each chord, a round bass plays on beats one and three, and a music
// box plays the chord's tones in eighths.
constexpr float kSecondsPerBeat = 1.0f;
constexpr int kBeatsPerBar = 4;

struct Bar {
  float bass;
  float pad[3];
  float arpeggio[4];  // the chord's tones, low to high, that the arpeggio picks from
};

struct ArpeggioStep {
  int tone;      // index into the bar's arpeggio tones
  float accent;  // level, 1 the strongest
};

// clang-format off
constexpr Bar kBars[] = {
    {.bass = C3, .pad = {E4, G4, B4}, .arpeggio = {C5, E5, G5, B5}},
    {.bass = A2, .pad = {C4, E4, A4}, .arpeggio = {A4, C5, E5, G5}},
    {.bass = F2, .pad = {C4, F4, A4}, .arpeggio = {F4, A4, C5, E5}},
    {.bass = G2, .pad = {B3, D4, G4}, .arpeggio = {G4, B4, D5, A5}},
};
constexpr float kBassBeats[] = {0, 2};
constexpr float kArpeggioBeats = 0.5f;  // eighths
constexpr ArpeggioStep kArpeggio[] = {
    {.tone = 0, .accent = 1.0f}, {.tone = 1, .accent = 0.55f}, {.tone = 2, .accent = 0.75f},
    {.tone = 3, .accent = 0.6f}, {.tone = 2, .accent = 0.85f}, {.tone = 1, .accent = 0.5f},
    {.tone = 2, .accent = 0.7f}, {.tone = 1, .accent = 0.5f},
};
// clang-format on

// How each voice sounds; start, length and pitch are filled in per note (in seconds, from beats).
// The pad swells in just before its bar and fades under the next chord.
constexpr SynthNote kPadVoice{.start = -0.3f,
                              .length = kBeatsPerBar * kSecondsPerBeat + 1.3f,
                              .hz = 0,
                              .gain = 0.06f,
                              .timbre = kPad,
                              .attack = 1.0f,
                              .release = 1.3f};
constexpr SynthNote kBassVoice{.start = 0,
                               .length = 2.2f,
                               .hz = 0,
                               .gain = 0.3f,
                               .timbre = kBass,
                               .decay = 0.8f,
                               .attack = 0.02f,
                               .release = 0.5f};
constexpr SynthNote kMusicBoxVoice{.start = 0,
                                   .length = 1.0f,
                                   .hz = 0,
                                   .gain = 0.1f,
                                   .timbre = kMusicBox,
                                   .decay = 3,
                                   .attack = 0.006f,
                                   .release = 0.3f};

/// `voice` at `hz`, starting `beat` beats into the music (plus the voice's own lead-in).
SynthNote Play(SynthNote voice, float beat, float hz, float gain = 1) {
  voice.start += beat * kSecondsPerBeat;
  voice.hz = hz;
  voice.gain *= gain;
  return voice;
}

}  // namespace

const platform::AudioClipRef& SoundSynth::Music() {
  constexpr int kBarCount = static_cast<int>(std::size(kBars));
  static const platform::AudioClipRef clip = SampleBuffer::Deferred(
      "Music", static_cast<float>(kBarCount * kBeatsPerBar) * kSecondsPerBeat, 0.6f, [](SampleBuffer& music) {
        for (int bar = 0; bar < kBarCount; ++bar) {
          const Bar& chord = kBars[bar];
          const float downbeat = static_cast<float>(bar * kBeatsPerBar);
          for (float hz : chord.pad) music.AddLooped(Play(kPadVoice, downbeat, hz));
          for (float beat : kBassBeats) music.AddLooped(Play(kBassVoice, downbeat + beat, chord.bass));
          for (int step = 0; step < static_cast<int>(std::size(kArpeggio)); ++step) {
            music.AddLooped(Play(kMusicBoxVoice, downbeat + kArpeggioBeats * static_cast<float>(step),
                                 chord.arpeggio[kArpeggio[step].tone], kArpeggio[step].accent));
          }
        }
      });
  return clip;
}

// The effects: each a short table of notes, times in seconds.
// clang-format off

const platform::AudioClipRef& SoundSynth::Click() {
  // A tiny bell that drops a little as it dies: a tap, not a beep.
  static const auto clip = SampleBuffer::Deferred("Click", 0.06f, 0.35f, {
      {.start = 0, .length = 0.05f, .hz = 1200, .gain = 1, .timbre = kBell, .decay = 40, .attack = 0.004f,
       .release = 0.02f, .glideTo = 900},
  });
  return clip;
}

const platform::AudioClipRef& SoundSynth::CollectGem() {
  // Played at a third of full volume and very often: bright, short and sweet.
  static const auto clip = SampleBuffer::Deferred("CollectGem", 0.36f, 0.6f, {
      {.start = 0,     .length = 0.16f, .hz = E6, .gain = 0.8f, .timbre = kBell, .decay = 14},
      {.start = 0.06f, .length = 0.29f, .hz = B6, .gain = 0.7f, .timbre = kBell, .decay = 9, .release = 0.12f},
  });
  return clip;
}

const platform::AudioClipRef& SoundSynth::BallExplosion() {
  // A crack that sinks into a rumble, under a thud gliding down.
  static const auto clip = SampleBuffer::Deferred("BallExplosion", 1.0f, 0.6f, [](SampleBuffer& sound) {
    sound.AddRumble(1.0f, 3.5f);
    sound.Add({.start = 0, .length = 0.7f, .hz = 110, .gain = 0.5f, .timbre = kWarm, .decay = 4, .attack = 0.004f,
               .release = 0.25f, .glideTo = 40});
  });
  return clip;
}

const platform::AudioClipRef& SoundSynth::NextLevel() {
  // A rising major arpeggio ending on a held octave.
  static const auto clip = SampleBuffer::Deferred("NextLevel", 0.95f, 0.5f, {
      {.start = 0,     .length = 0.3f,  .hz = C5, .gain = 0.6f, .timbre = kBell, .decay = 6},
      {.start = 0.09f, .length = 0.3f,  .hz = E5, .gain = 0.6f, .timbre = kBell, .decay = 6},
      {.start = 0.18f, .length = 0.3f,  .hz = G5, .gain = 0.6f, .timbre = kBell, .decay = 6},
      {.start = 0.27f, .length = 0.67f, .hz = C6, .gain = 0.7f, .timbre = kBell, .decay = 3.5f, .release = 0.25f},
  });
  return clip;
}

const platform::AudioClipRef& SoundSynth::Rewarded() {
  // A sparkling chord, one note after another, left to ring.
  static const auto clip = SampleBuffer::Deferred("Rewarded", 1.2f, 0.5f, {
      {.start = 0,     .length = 1.0f,  .hz = G5, .gain = 0.5f,  .timbre = kBell, .decay = 3},
      {.start = 0.08f, .length = 1.0f,  .hz = B5, .gain = 0.45f, .timbre = kBell, .decay = 3},
      {.start = 0.16f, .length = 1.0f,  .hz = D6, .gain = 0.45f, .timbre = kBell, .decay = 3},
      {.start = 0.24f, .length = 0.95f, .hz = G6, .gain = 0.4f,  .timbre = kBell, .decay = 3, .release = 0.3f},
  });
  return clip;
}

const platform::AudioClipRef& SoundSynth::UnlockBall() {
  // A soft upward sweep that lands on a bright third.
  static const auto clip = SampleBuffer::Deferred("UnlockBall", 0.9f, 0.5f, {
      {.start = 0,     .length = 0.28f, .hz = G4, .gain = 0.4f,  .timbre = kWarm, .attack = 0.03f, .release = 0.08f,
       .glideTo = G5},
      {.start = 0.24f, .length = 0.65f, .hz = C6, .gain = 0.55f, .timbre = kBell, .decay = 4, .release = 0.2f},
      {.start = 0.24f, .length = 0.65f, .hz = E6, .gain = 0.4f,  .timbre = kBell, .decay = 4, .release = 0.2f},
  });
  return clip;
}

const platform::AudioClipRef& SoundSynth::PickBall() {
  // Up a fifth: chosen.
  static const auto clip = SampleBuffer::Deferred("PickBall", 0.3f, 0.45f, {
      {.start = 0,     .length = 0.12f, .hz = A5, .gain = 0.6f, .timbre = kBell, .decay = 16},
      {.start = 0.07f, .length = 0.22f, .hz = E6, .gain = 0.6f, .timbre = kBell, .decay = 10, .release = 0.08f},
  });
  return clip;
}

const platform::AudioClipRef& SoundSynth::NoEnoughGem() {
  // Two low, hollow notes falling: a polite "no" rather than a buzzer.
  static const auto clip = SampleBuffer::Deferred("NoEnoughGem", 0.45f, 0.45f, {
      {.start = 0,     .length = 0.18f, .hz = E4, .gain = 0.6f, .timbre = kHollow, .decay = 6, .attack = 0.008f,
       .release = 0.05f},
      {.start = 0.15f, .length = 0.29f, .hz = C4, .gain = 0.6f, .timbre = kHollow, .decay = 5, .attack = 0.008f,
       .release = 0.1f},
  });
  return clip;
}

const platform::AudioClipRef& SoundSynth::BuyItem() {
  // A coin: two quick notes a fourth apart.
  static const auto clip = SampleBuffer::Deferred("BuyItem", 0.4f, 0.5f, {
      {.start = 0,     .length = 0.1f,  .hz = B5, .gain = 0.6f, .timbre = kBell, .decay = 18},
      {.start = 0.07f, .length = 0.32f, .hz = E6, .gain = 0.6f, .timbre = kBell, .decay = 8, .release = 0.1f},
  });
  return clip;
}

// clang-format on

}  // namespace rollway
