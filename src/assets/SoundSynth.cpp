#include "assets/SoundSynth.h"

#include <span>

#include "assets/NoteNames.h"
#include "assets/SampleBuffer.h"

namespace rollway {
namespace {

using namespace notes;
using namespace timbres;

// The music: twenty bars of 4/4 at 60 beats a minute in five sections, played round a ring of
// exactly eighty seconds (a whole number of samples at any common rate), so the end runs on into
// the start and nothing repeats for well over a minute of play:
//   intro     C  Am F  G   the pad and the bass alone
//   theme     C  Am F  G   a music box plays the chords' tones in eighths
//   answer    C  Am F  G   the arpeggio turned round, under a slow bell tune
//   bridge    F  G  Em Am  new chords, the tune higher
//   return    C  Am F  G   the theme with the tune an octave up, its G leading back to the intro
constexpr float kSecondsPerBeat = 1.0f;
constexpr int kBeatsPerBar = 4;

struct Chord {
  float bass;
  float pad[3];
  float arpeggio[4];  // the chord's tones, low to high, that the arpeggio picks from
};

struct ArpeggioStep {
  int tone;      // index into the chord's arpeggio tones
  float accent;  // level, 1 the strongest
};

/// One note of the tune: on which beat of its bar, its pitch and how many beats it rings.
struct TuneNote {
  float beat;
  float hz;
  float beats;
};

struct Bar {
  const Chord* chord;
  /// The arpeggio's pattern in eighths; empty for none.
  std::span<const ArpeggioStep> arpeggio;
  std::span<const TuneNote> tune;
};

// clang-format off
constexpr Chord kC  {.bass = C3, .pad = {E4, G4, B4}, .arpeggio = {C5, E5, G5, B5}};
constexpr Chord kAm {.bass = A2, .pad = {C4, E4, A4}, .arpeggio = {A4, C5, E5, G5}};
constexpr Chord kF  {.bass = F2, .pad = {C4, F4, A4}, .arpeggio = {F4, A4, C5, E5}};
constexpr Chord kG  {.bass = G2, .pad = {B3, D4, G4}, .arpeggio = {G4, B4, D5, A5}};
constexpr Chord kEm {.bass = E2, .pad = {B3, E4, G4}, .arpeggio = {E4, G4, B4, E5}};

constexpr ArpeggioStep kRising[] = {
    {.tone = 0, .accent = 1.0f}, {.tone = 1, .accent = 0.55f}, {.tone = 2, .accent = 0.75f},
    {.tone = 3, .accent = 0.6f}, {.tone = 2, .accent = 0.85f}, {.tone = 1, .accent = 0.5f},
    {.tone = 2, .accent = 0.7f}, {.tone = 1, .accent = 0.5f},
};
constexpr ArpeggioStep kFalling[] = {
    {.tone = 3, .accent = 0.9f}, {.tone = 2, .accent = 0.5f}, {.tone = 1, .accent = 0.7f},
    {.tone = 0, .accent = 0.55f}, {.tone = 1, .accent = 0.8f}, {.tone = 3, .accent = 0.5f},
    {.tone = 2, .accent = 0.65f}, {.tone = 0, .accent = 0.45f},
};
constexpr std::span<const ArpeggioStep> kNoArpeggio{};

constexpr TuneNote kAnswer1[] = {{0, E5, 2}, {2, D5, 2}};
constexpr TuneNote kAnswer2[] = {{0, C5, 2}, {2, E5, 2}};
constexpr TuneNote kAnswer3[] = {{0, F5, 2}, {2, E5, 2}};
constexpr TuneNote kAnswer4[] = {{0, D5, 3}, {3, B4, 1}};
constexpr TuneNote kBridge1[] = {{0, A5, 2}, {2, G5, 2}};
constexpr TuneNote kBridge2[] = {{0, D6, 2}, {2, B5, 2}};
constexpr TuneNote kBridge3[] = {{0, G5, 2}, {2, B5, 2}};
constexpr TuneNote kBridge4[] = {{0, C6, 3}, {3, E6, 1}};
constexpr TuneNote kReturn1[] = {{0, E6, 2}, {2, D6, 2}};
constexpr TuneNote kReturn2[] = {{0, C6, 2}, {2, E6, 2}};
constexpr TuneNote kReturn3[] = {{0, C6, 1}, {1, A5, 1}, {2, C6, 2}};
constexpr TuneNote kReturn4[] = {{0, B5, 2}, {2, D6, 1}, {3, B5, 1}};

constexpr Bar kBars[] = {
    // intro
    {&kC, kNoArpeggio, {}}, {&kAm, kNoArpeggio, {}}, {&kF, kNoArpeggio, {}}, {&kG, kNoArpeggio, {}},
    // theme
    {&kC, kRising, {}}, {&kAm, kRising, {}}, {&kF, kRising, {}}, {&kG, kRising, {}},
    // answer
    {&kC, kFalling, kAnswer1}, {&kAm, kFalling, kAnswer2}, {&kF, kFalling, kAnswer3}, {&kG, kFalling, kAnswer4},
    // bridge
    {&kF, kRising, kBridge1}, {&kG, kRising, kBridge2}, {&kEm, kFalling, kBridge3}, {&kAm, kFalling, kBridge4},
    // return
    {&kC, kRising, kReturn1}, {&kAm, kRising, kReturn2}, {&kF, kFalling, kReturn3}, {&kG, kFalling, kReturn4},
};
constexpr float kBassBeats[] = {0, 2};
constexpr float kArpeggioBeats = 0.5f;  // eighths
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
/// The tune: a softer bell that rings for its beats and a little after.
constexpr SynthNote kTuneVoice{.start = 0,
                               .length = 0,
                               .hz = 0,
                               .gain = 0.12f,
                               .timbre = kBell,
                               .decay = 1.2f,
                               .attack = 0.01f,
                               .release = 0.4f};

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
          const Bar& part = kBars[bar];
          const Chord& chord = *part.chord;
          const float downbeat = static_cast<float>(bar * kBeatsPerBar);
          for (float hz : chord.pad) music.AddLooped(Play(kPadVoice, downbeat, hz));
          for (float beat : kBassBeats) music.AddLooped(Play(kBassVoice, downbeat + beat, chord.bass));
          for (std::size_t step = 0; step < part.arpeggio.size(); ++step) {
            music.AddLooped(Play(kMusicBoxVoice, downbeat + kArpeggioBeats * static_cast<float>(step),
                                 chord.arpeggio[part.arpeggio[step].tone], part.arpeggio[step].accent));
          }
          for (const TuneNote& note : part.tune) {
            SynthNote voice = Play(kTuneVoice, downbeat + note.beat, note.hz);
            voice.length = note.beats * kSecondsPerBeat + voice.release;
            music.AddLooped(voice);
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
