#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace platform {

class AudioClip;

/// Clips are shared and never change once made, so any number of sources (and the mixer's own
/// converted copy) can hold the same one.
using AudioClipRef = std::shared_ptr<const AudioClip>;

/// A sound: mono PCM samples at a sample rate, with a name (the console and the recording backend
/// report sounds by it). Samples are kept as floats in [−1, 1]; a backend converts them to what its
/// device wants.
class AudioClip {
 public:
  /// A clip from float samples; values outside [−1, 1] are clamped and non-finite ones become 0.
  /// Null (and an error line) when the sample rate is not positive.
  static AudioClipRef FromSamples(std::string name, std::vector<float> samples, int sampleRate);
  /// A clip from 16-bit samples (−32768 maps to −1).
  static AudioClipRef FromInt16(std::string name, std::span<const std::int16_t> samples, int sampleRate);
  /// A clip of `sampleCount` samples that `make` produces the first time they are read (by a
  /// backend that plays them, from any thread): a program that never plays the sound through a
  /// device, such as a headless run, never pays for synthesizing it. What `make` returns is cut or
  /// padded with silence to `sampleCount`, and clamped as `FromSamples` does.
  static AudioClipRef Deferred(std::string name, std::size_t sampleCount, int sampleRate,
                               std::function<std::vector<float>()> make);

  const std::string& Name() const { return name_; }
  int SampleRate() const { return sampleRate_; }
  /// The samples, made first if need be; valid until `ReleaseSamples`.
  std::span<const float> Samples() const;
  /// Frees the samples of a deferred clip, which makes them again if they are read again (nothing
  /// for any other clip): a backend that has converted a clip for its device needs them no more.
  void ReleaseSamples() const;
  /// Bytes of samples the clip holds now.
  std::size_t HeldBytes() const;
  std::size_t SampleCount() const { return sampleCount_; }
  /// Length in seconds.
  float Duration() const { return static_cast<float>(sampleCount_) / static_cast<float>(sampleRate_); }

 private:
  AudioClip(std::string name, std::vector<float> samples, int sampleRate);

  std::string name_;
  std::size_t sampleCount_;
  int sampleRate_;
  // A deferred clip's samples are made under the lock when read, and again after a release.
  mutable std::mutex making_;
  mutable bool made_ = false;
  std::function<std::vector<float>()> make_;
  mutable std::vector<float> samples_;
};

}  // namespace platform
