#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "assets/SoundSynth.h"
#include "platform/audio/MixerAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/core/ScratchFolder.h"

namespace rollway {
namespace {

struct Sound {
  const char* name;
  const platform::AudioClipRef& (*clip)();
};

const Sound kSounds[] = {
    {"Music", SoundSynth::Music},
    {"Click", SoundSynth::Click},
    {"CollectGem", SoundSynth::CollectGem},
    {"BallExplosion", SoundSynth::BallExplosion},
    {"NextLevel", SoundSynth::NextLevel},
    {"Rewarded", SoundSynth::Rewarded},
    {"UnlockBall", SoundSynth::UnlockBall},
    {"PickBall", SoundSynth::PickBall},
    {"NoEnoughGem", SoundSynth::NoEnoughGem},
    {"BuyItem", SoundSynth::BuyItem},
};

float Peak(std::span<const float> samples) {
  float peak = 0;
  for (float sample : samples) peak = std::max(peak, std::abs(sample));
  return peak;
}

float MeanLevel(std::span<const float> samples) {
  return std::accumulate(samples.begin(), samples.end(), 0.0f,
                         [](float sum, float sample) { return sum + std::abs(sample); }) /
         static_cast<float>(samples.size());
}

class SoundSynthTest : public ::testing::TestWithParam<Sound> {};

TEST_P(SoundSynthTest, SoundsAtAGentleLevelAndFadesInAndOutOfSilence) {
  const platform::AudioClipRef& clip = GetParam().clip();
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->Name(), GetParam().name);
  EXPECT_EQ(clip->SampleRate(), SoundSynth::kSampleRate);
  const std::span<const float> samples = clip->Samples();
  ASSERT_GT(samples.size(), 1000u);

  const float peak = Peak(samples);
  EXPECT_GT(peak, 0.2f) << "audible";
  EXPECT_LE(peak, 0.8f) << "headroom: well clear of clipping, and of other sounds playing at once";
  EXPECT_GT(MeanLevel(samples), 0.01f) << "more than a blip";

  if (std::string(GetParam().name) == "Music") return;  // a loop has no ends; see below
  // The first and last millisecond: a sound that starts or stops at full level clicks.
  const std::size_t millisecond = SoundSynth::kSampleRate / 1000;
  EXPECT_LE(std::abs(samples.front()), 0.005f);
  EXPECT_LE(std::abs(samples.back()), 0.005f);
  EXPECT_LT(MeanLevel(samples.first(millisecond)), 0.02f) << "starts from silence";
  EXPECT_LT(MeanLevel(samples.last(millisecond)), 0.02f) << "ends in silence";
}

INSTANTIATE_TEST_SUITE_P(EverySound, SoundSynthTest, ::testing::ValuesIn(kSounds),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(SoundSynthMusicTest, LoopsWithoutAJumpOrADipAtTheSeam) {
  const std::span<const float> samples = SoundSynth::Music()->Samples();
  const auto n = static_cast<long>(samples.size());
  ASSERT_GT(n, SoundSynth::kSampleRate);
  const auto at = [&](long i) { return samples[static_cast<std::size_t>((i % n + n) % n)]; };
  const auto step = [&](long i) { return std::abs(at(i + 1) - at(i)); };
  const auto bend = [&](long i) { return std::abs(at(i + 1) - 2 * at(i) + at(i - 1)); };

  // Across the seam (from sample n − 1 to sample 0) the sound moves no more sharply, in level or in
  // direction, than anywhere in the 10 ms either side of it.
  const long window = SoundSynth::kSampleRate / 100;
  float localStep = 0;
  float localBend = 0;
  for (long i = -window; i < window; ++i) {
    if (i == -1) continue;  // the step across the seam
    localStep = std::max(localStep, step(i));
    if (i != 0) localBend = std::max(localBend, bend(i));
  }
  EXPECT_LE(step(-1), localStep);
  EXPECT_LE(bend(-1), localBend);
  EXPECT_LE(bend(0), localBend);

  // Nor does it fade out to hide the seam: a dip every time round would be heard.
  const long near = SoundSynth::kSampleRate / 20;
  float seamEnergy = 0;
  for (long i = -near; i < near; ++i) seamEnergy += at(i) * at(i);
  float energy = 0;
  for (float sample : samples) energy += sample * sample;
  EXPECT_GT(std::sqrt(seamEnergy / static_cast<float>(2 * near)),
            0.3f * std::sqrt(energy / static_cast<float>(n)));
}

TEST(SoundSynthMusicTest, DoesNotRepeatWithinAMinuteAndAHalf) {
  const std::span<const float> samples = SoundSynth::Music()->Samples();
  const auto n = samples.size();
  EXPECT_GE(static_cast<double>(n) / SoundSynth::kSampleRate, 64.0) << "a ring of at least 64 s";
  // Against itself a whole number of bars later (where a repeat would line up), for every shift
  // under 64 s: each differs from the music by more than half of the music's own level.
  double energy = 0;
  for (float sample : samples) energy += static_cast<double>(sample) * sample;
  const std::size_t bar = 4 * SoundSynth::kSampleRate;
  for (std::size_t shift = bar; shift < std::min<std::size_t>(n, 64 * SoundSynth::kSampleRate);
       shift += bar) {
    double difference = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const double d = static_cast<double>(samples[i]) - samples[(i + shift) % n];
      difference += d * d;
    }
    EXPECT_GT(std::sqrt(difference / energy), 0.5)
        << "shifted by " << shift / SoundSynth::kSampleRate << " s";
  }
}

TEST(SoundSynthMusicTest, StartsOnTheDeviceWithoutAClick) {
  // Played through the mixer on SDL's disk driver, as the game plays it: the first 10 ms rise from
  // silence, with no step larger than four times the music's median step.
  platform::Log::SetEcho(false);
  const platform::ScratchFolder directory;
  const std::filesystem::path output = directory.Path() / "mix.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
  auto mixer = platform::MixerAudioBackend::Open({.sampleRate = 44100, .channels = 2, .bufferFrames = 512});
  ASSERT_TRUE(mixer);
  // Making and converting the score takes a while on a loaded machine, while the device writes
  // silence: listen for two seconds from when it has started.
  mixer->Start(SoundSynth::Music(), 0.5f, true, 0);
  std::error_code error;
  const std::uintmax_t started = std::filesystem::file_size(output, error);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::filesystem::file_size(output, error) < started + 2 * 44100 * 4 &&
         std::chrono::steady_clock::now() < deadline) {
    mixer->Update();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  mixer.reset();
  std::ifstream file(output, std::ios::binary);
  std::vector<std::int16_t> raw(std::filesystem::file_size(output) / sizeof(std::int16_t));
  file.read(reinterpret_cast<char*>(raw.data()),
            static_cast<std::streamsize>(raw.size() * sizeof(std::int16_t)));
  std::vector<float> left;
  for (std::size_t i = 0; i < raw.size(); i += 2) left.push_back(static_cast<float>(raw[i]) / 32768.0f);

  const auto first = std::find_if(left.begin(), left.end(), [](float s) { return s != 0.0f; });
  ASSERT_NE(first, left.end());
  const auto start = static_cast<std::size_t>(first - left.begin());
  ASSERT_GT(left.size(), start + 44100 / 4);
  std::vector<float> steps;
  for (std::size_t i = start; i + 1 < left.size(); ++i) steps.push_back(std::abs(left[i + 1] - left[i]));
  std::vector<float> sorted = steps;
  std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
  const float median = sorted[sorted.size() / 2];
  const float opening =
      std::max(std::abs(left[start]), *std::max_element(steps.begin(), steps.begin() + 441));
  EXPECT_LE(opening, 4 * median);
}

}  // namespace
}  // namespace rollway
