#pragma once

#include <span>

namespace rollway {

/// One overtone of a timbre: a multiple of the note's frequency, its level, and how much faster
/// than the note it dies away (bright overtones fading first is what makes a tone soft).
struct Partial {
  float ratio;
  float amplitude;
  float decay = 0;  // extra, per second
};

/// The colour of a note: the overtones it is built from, the fundamental first.
using Timbre = std::span<const Partial>;

/// The timbres the game's sounds are played on.
namespace timbres {

inline constexpr Partial kSine[] = {{1, 1}};
/// Round and a little bright: a music-box pluck.
inline constexpr Partial kBell[] = {{1, 1}, {2, 0.28f, 5}, {3, 0.1f, 9}, {4.2f, 0.04f, 14}};
/// Soft and full, for pads and bass.
inline constexpr Partial kWarm[] = {{1, 1}, {2, 0.22f, 1}, {3, 0.07f, 2}};
/// The pad: a pure tone and a copy a hair sharp, drifting slowly in and out of phase (a shimmer).
inline constexpr Partial kPad[] = {{1, 1}, {1.003f, 0.8f}};
/// The music's arpeggio: a lighter bell, since it plays all the time.
inline constexpr Partial kMusicBox[] = {{1, 1}, {2, 0.25f, 5}, {3, 0.08f, 9}};
/// The music's bass: round, with just enough overtone to be heard on small speakers.
inline constexpr Partial kBass[] = {{1, 1}, {2, 0.35f, 1}};
/// Odd overtones only: a hollow, gentle "no".
inline constexpr Partial kHollow[] = {{1, 1}, {3, 0.16f, 6}, {5, 0.05f, 10}};

}  // namespace timbres
}  // namespace rollway
