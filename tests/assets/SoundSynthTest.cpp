#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <span>
#include <string>

#include "assets/SoundSynth.h"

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

}  // namespace
}  // namespace rollway
