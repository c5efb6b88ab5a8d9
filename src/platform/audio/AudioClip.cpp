#include "platform/audio/AudioClip.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace platform {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), sampleRate_(sampleRate) {}

AudioClipRef AudioClip::FromSamples(std::string name, std::vector<float> samples, int sampleRate) {
  if (sampleRate <= 0) {
    Log::Error(fmt::format("audio clip \"{}\": sample rate {} is not positive", name, sampleRate));
    return nullptr;
  }
  for (float& sample : samples) sample = std::isfinite(sample) ? std::clamp(sample, -1.0f, 1.0f) : 0.0f;
  return AudioClipRef(new AudioClip(std::move(name), std::move(samples), sampleRate));
}

AudioClipRef AudioClip::FromInt16(std::string name, std::span<const std::int16_t> samples, int sampleRate) {
  std::vector<float> converted(samples.size());
  std::transform(samples.begin(), samples.end(), converted.begin(),
                 [](std::int16_t sample) { return static_cast<float>(sample) / 32768.0f; });
  return FromSamples(std::move(name), std::move(converted), sampleRate);
}

}  // namespace platform
