/*
 * Builds sound clips from samples at hand or from a function run on the first read, and turns away
 * a sample rate that is not positive before a clip exists, so `Duration` never divides by zero.
 * Both ways clamp what they store. One mutex guards the sample buffer, which lets const methods
 * fill, free and measure it from different threads. The sample count is fixed at creation, whether
 * or not the samples are held.
 */
#include "platform/audio/AudioClip.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace platform {

namespace {

void Clamp(std::vector<float>& samples) {
  // NaN passes through `std::clamp` unchanged, hence the finite test first; an infinity also
  // becomes 0, not ±1.
  for (float& sample : samples) sample = std::isfinite(sample) ? std::clamp(sample, -1.0f, 1.0f) : 0.0f;
}

bool RateIsUsable(const std::string& name, int sampleRate) {
  if (sampleRate > 0) return true;
  Log::Error(fmt::format("audio clip \"{}\": sample rate {} is not positive", name, sampleRate));
  return false;
}

}  // namespace

// `sampleCount_` is declared before `samples_`, so it reads the size before the vector is moved
// from.
AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)),
      sampleCount_(samples.size()),
      sampleRate_(sampleRate),
      samples_(std::move(samples)) {}

AudioClipRef AudioClip::FromSamples(std::string name, std::vector<float> samples, int sampleRate) {
  if (!RateIsUsable(name, sampleRate)) return nullptr;
  Clamp(samples);
  return AudioClipRef(new AudioClip(std::move(name), std::move(samples), sampleRate));
}

AudioClipRef AudioClip::Deferred(std::string name, std::size_t sampleCount, int sampleRate,
                                 std::function<std::vector<float>()> make) {
  if (!RateIsUsable(name, sampleRate)) return nullptr;
  auto* clip = new AudioClip(std::move(name), {}, sampleRate);
  // The constructor counted an empty vector, so the promised length is set here, before the clip
  // is shared.
  clip->sampleCount_ = sampleCount;
  clip->make_ = std::move(make);
  return AudioClipRef(clip);
}

std::span<const float> AudioClip::Samples() const {
  const std::lock_guard lock(making_);
  if (!made_ && make_) {
    // If `make_` throws, `made_` stays false and the next read tries again.
    std::vector<float> samples = make_();
    samples.resize(sampleCount_, 0.0f);
    Clamp(samples);
    samples_ = std::move(samples);
  }
  made_ = true;
  return samples_;
}

void AudioClip::ReleaseSamples() const {
  if (!make_) return;
  const std::lock_guard lock(making_);
  // Swapping with an empty vector gives the memory back; `clear` would keep the capacity that
  // `HeldBytes` counts.
  std::vector<float>().swap(samples_);
  made_ = false;
}

std::size_t AudioClip::HeldBytes() const {
  const std::lock_guard lock(making_);
  return samples_.capacity() * sizeof(float);
}

AudioClipRef AudioClip::FromInt16(std::string name, std::span<const std::int16_t> samples, int sampleRate) {
  std::vector<float> converted(samples.size());
  std::transform(samples.begin(), samples.end(), converted.begin(),
                 [](std::int16_t sample) { return static_cast<float>(sample) / 32768.0f; });
  return FromSamples(std::move(name), std::move(converted), sampleRate);
}

}  // namespace platform
