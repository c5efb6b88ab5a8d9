#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "assets/SynthNote.h"
#include "platform/audio/AudioClip.h"

namespace rollway {

/// A mono clip being synthesized: silence of a given length into which notes and noise are mixed,
/// then scaled to a known peak and handed over as an audio clip.
class SampleBuffer {
 public:
  static constexpr int kSampleRate = 22050;

  /// `seconds` of silence.
  explicit SampleBuffer(float seconds);
  /// `seconds` with `notes` mixed in.
  SampleBuffer(float seconds, std::initializer_list<SynthNote> notes);

  /// Mixes `note` in; whatever runs past either end is cut off.
  void Add(const SynthNote& note);
  /// Mixes `note` in as part of a loop: whatever runs past either end comes round from the other,
  /// so the clip joins without a seam.
  void AddLooped(const SynthNote& note);
  /// A deep, dull burst of noise over the whole clip, starting as a crack and ending as a rumble,
  /// dying away at `decay` per second. The same noise every run.
  void AddRumble(float gain, float decay);

  /// The clip named `name`, scaled so that its loudest sample is `peak`: every clip sits at a
  /// known, gentle level and none comes near clipping.
  platform::AudioClipRef ToClip(const char* name, float peak) &&;

  /// The clip `ToClip` would make of `seconds` filled by `fill`, synthesized only when its samples
  /// are first read: its length is known at once, its sound costs nothing until something plays it.
  static platform::AudioClipRef Deferred(const char* name, float seconds, float peak,
                                         std::function<void(SampleBuffer&)> fill);
  /// The same for `seconds` with `notes` mixed in.
  static platform::AudioClipRef Deferred(const char* name, float seconds, float peak,
                                         std::initializer_list<SynthNote> notes);

 private:
  void Mix(const SynthNote& note, bool wrap);
  void ScaleToPeak(float peak);

  std::vector<float> samples_;
};

}  // namespace rollway
