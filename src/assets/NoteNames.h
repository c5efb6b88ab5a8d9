#pragma once

namespace rollway::notes {

// The pitches of equal temperament at A4 = 440 Hz that the game's sounds use, by note name and
// octave (C4 is middle C), in Hz.
inline constexpr float E2 = 82.41f, F2 = 87.31f, G2 = 98.00f, A2 = 110.00f;
inline constexpr float C3 = 130.81f, D3 = 146.83f, B3 = 246.94f;
inline constexpr float C4 = 261.63f, D4 = 293.66f, E4 = 329.63f, F4 = 349.23f, G4 = 392.00f, A4 = 440.00f,
                       B4 = 493.88f;
inline constexpr float C5 = 523.25f, D5 = 587.33f, E5 = 659.26f, F5 = 698.46f, G5 = 783.99f, A5 = 880.00f,
                       B5 = 987.77f;
inline constexpr float C6 = 1046.50f, D6 = 1174.66f, E6 = 1318.51f, G6 = 1567.98f, B6 = 1975.53f;

}  // namespace rollway::notes
