#pragma once

#include "assets/Timbre.h"

namespace rollway {

/// One note of a synthesized sound. Every note rises from and falls back to silence along half a
/// cosine, so nothing starts or ends with a step (a step is a click).
struct SynthNote {
  float start;   // seconds into the clip
  float length;  // seconds, release included
  float hz;      // a pitch from NoteNames.h, or any frequency for an effect
  float gain;
  Timbre timbre = timbres::kSine;
  float decay = 0;  // exponential, per second; 0 holds the level
  float attack = 0.005f;
  float release = 0.03f;
  float glideTo = 0;  // Hz reached at the end (an even, exponential glide); 0 keeps the pitch
};

}  // namespace rollway
