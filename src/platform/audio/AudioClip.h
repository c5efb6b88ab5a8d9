#pragma once

#include <cstdint>
#include <memory>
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

  const std::string& Name() const { return name_; }
  int SampleRate() const { return sampleRate_; }
  std::span<const float> Samples() const { return samples_; }
  std::size_t SampleCount() const { return samples_.size(); }
  /// Length in seconds.
  float Duration() const { return static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_); }

 private:
  AudioClip(std::string name, std::vector<float> samples, int sampleRate);

  std::string name_;
  std::vector<float> samples_;
  int sampleRate_;
};

}  // namespace platform
