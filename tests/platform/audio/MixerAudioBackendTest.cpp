#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/MixerAudioBackend.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ScratchFolder.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

// Differs from the output rates used below, so clips have to be converted before they play.
constexpr int kClipRate = 22050;
constexpr auto kPatience = 20s;  // far beyond any wait here, only to end a hung test

/// A sine clip starting at zero; with a whole number of cycles it loops without a seam.
AudioClipRef Tone(float hz, float amplitude, float seconds) {
  // Rounded because a float product can land just under a whole number; cutting it off would lose
  // a sample and spoil a loop's whole cycles.
  std::vector<float> samples(static_cast<std::size_t>(std::lround(seconds * kClipRate)));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = amplitude * std::sin(2 * std::numbers::pi_v<float> * hz * static_cast<float>(i) / kClipRate);
  }
  return AudioClip::FromSamples(fmt::format("tone {} Hz", hz), std::move(samples), kClipRate);
}

/// A stretch of sound between silences of at least 5 ms, in output frames.
struct Burst {
  std::size_t begin = 0;
  std::size_t end = 0;  // one past the last sounding frame
  double Seconds(int rate) const { return static_cast<double>(end - begin) / rate; }
};

// Splits a recording wherever it stays quiet for 5 ms, which is 220 frames at 44100. A sine passes
// through zero far faster than that, so a tone stays in one piece. Pure silence gives an empty
// list.
std::vector<Burst> Bursts(std::span<const float> samples, int rate) {
  // About 33 steps of a 16-bit sample, so tiny remainders of a fade count as silence.
  constexpr float kQuiet = 1e-3f;
  const auto gap = static_cast<std::size_t>(rate / 200);
  std::vector<Burst> bursts;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (std::abs(samples[i]) <= kQuiet) continue;
    // The difference is the number of quiet frames since the last sound: with an end at 1000, a
    // sound at 1219 still belongs to the burst, while one at 1220 opens a new one.
    if (bursts.empty() || i - bursts.back().end >= gap) bursts.push_back({i, i});
    // Extends the running burst and also gives a new one, pushed with begin equal to end, its
    // first frame.
    bursts.back().end = i + 1;
  }
  return bursts;
}

// A sine of amplitude A over whole cycles gives A / √2, so 0.5 comes out near 0.354. The samples
// must not be empty, as the sum is divided by their number.
double Rms(std::span<const float> samples) {
  double sum = 0;
  for (float sample : samples) sum += static_cast<double>(sample) * sample;
  return std::sqrt(sum / static_cast<double>(samples.size()));
}

/// The amplitude of the sine at `hz` in `samples` (one bin of a Fourier transform).
double AmplitudeAt(std::span<const float> samples, double hz, int rate) {
  std::complex<double> sum;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    sum += static_cast<double>(samples[i]) *
           std::polar(1.0, -2 * std::numbers::pi * hz * static_cast<double>(i) / rate);
  }
  // A real sine splits evenly between the bins at hz and at -hz. Only one is summed here, so the
  // result is doubled.
  return 2 * std::abs(sum) / static_cast<double>(samples.size());
}

/// The largest second difference: a click or a tick at a seam shows up here far above what a smooth
/// tone has (amplitude × (2π·hz/rate)²).
double LargestBend(std::span<const float> samples) {
  double largest = 0;
  // Needs a neighbour on each side; with fewer than three samples the loop does not run and the
  // bend is 0.
  for (std::size_t i = 1; i + 1 < samples.size(); ++i) {
    largest =
        std::max(largest, std::abs(static_cast<double>(samples[i + 1]) - 2.0 * samples[i] + samples[i - 1]));
  }
  return largest;
}

// The bend of a clean sine, used as the yardstick for LargestBend. For 440 Hz at amplitude 0.5 and
// rate 44100 the step is about 0.0627, giving roughly 0.002; a jump in the wave is many times
// that.
double SmoothBend(double hz, double amplitude, int rate) {
  const double step = 2 * std::numbers::pi * hz / rate;
  return amplitude * step * step;
}

/// A mixer whose output goes to a file through SDL's disk driver, read back after it closes.
class MixerOnDisk : public ::testing::Test {
 protected:
  MixerOnDisk() {
    Log::SetEcho(false);
    Log::ClearCaptured();
  }

  // Points SDL at the output file and opens the mixer. Rate and channels are asserted because
  // Listen and Played turn bytes into frames with them; a device that chose others would make
  // every later measurement wrong.
  void Open(int rate = 44100) {
    rate_ = rate;
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output_.c_str(), 1);
    backend = MixerAudioBackend::Open({.sampleRate = rate, .channels = 2, .bufferFrames = 512});
    ASSERT_TRUE(backend);
    ASSERT_EQ(backend->OutputRate(), rate);
    ASSERT_EQ(backend->OutputChannels(), 2);
  }

  /// Lets the device play `seconds` more of output (the file is the clock, so a slow machine only
  /// makes this take longer).
  void Listen(double seconds) {
    // Counts from what is already written: 0.1 s at 44100 is 4410 frames of 4 bytes, 17640 bytes
    // more. If the deadline comes first the wait just ends, and the test's own checks have to
    // notice the short recording.
    const auto target = Written() + static_cast<std::uintmax_t>(seconds * rate_) * kFrameBytes;
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (Written() < target && std::chrono::steady_clock::now() < deadline) {
      backend->Update();
      std::this_thread::sleep_for(2ms);
    }
  }

  void WaitUntilEnded(VoiceId voice) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (backend->IsPlaying(voice) && std::chrono::steady_clock::now() < deadline) {
      backend->Update();
      std::this_thread::sleep_for(2ms);
    }
    // The loop also ends at the deadline, so this tells a finished voice from one that never
    // ended.
    ASSERT_FALSE(backend->IsPlaying(voice));
  }

  /// Closes the device and returns what each speaker played, one value per frame.
  struct Stereo {
    std::vector<float> left;
    std::vector<float> right;
  };
  Stereo PlayedStereo() {
    backend.reset();  // unless the test has handed it on and closed it already
    std::ifstream file(output_, std::ios::binary);
    std::vector<std::int16_t> raw(std::filesystem::file_size(output_) / sizeof(std::int16_t));
    file.read(reinterpret_cast<char*>(raw.data()),
              static_cast<std::streamsize>(raw.size() * sizeof(std::int16_t)));
    Stereo played;
    for (std::size_t i = 0; i + 1 < raw.size(); i += 2) {
      played.left.push_back(static_cast<float>(raw[i]) / 32768.0f);
      played.right.push_back(static_cast<float>(raw[i + 1]) / 32768.0f);
    }
    return played;
  }

  /// Closes the device and returns what it played, one value per frame (both channels carry the
  /// same mono sound: nothing here is panned).
  std::vector<float> Played() {
    Stereo played = PlayedStereo();
    for (std::size_t i = 0; i < played.left.size(); ++i) {
      EXPECT_EQ(played.left[i], played.right[i]) << "frame " << i;
      if (played.left[i] != played.right[i]) break;
    }
    return std::move(played.left);
  }

  int Rate() const { return rate_; }

  std::unique_ptr<MixerAudioBackend> backend;

 private:
  static constexpr std::uintmax_t kFrameBytes = 2 * sizeof(std::int16_t);

  std::uintmax_t Written() const {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(output_, error);
    // The file may not exist yet when first asked about, which counts as nothing written.
    return error ? 0 : size;
  }

  platform::ScratchFolder directory_;
  // Built from the folder, which therefore has to be declared first.
  std::filesystem::path output_ = directory_.Path() / "mix.raw";
  int rate_ = 44100;
};

TEST_F(MixerOnDisk, AOneShotPlaysWholeOnceAtItsGainTimesTheMasterVolume) {
  struct Case {
    float gain;
    float master;
  };
  const Case cases[] = {{1, 1}, {0.5f, 1}, {0.5f, 0.5f}, {1, 0}, {1, 0.25f}};
  constexpr float kAmplitude = 0.5f;
  const AudioClipRef tone = Tone(440, kAmplitude, 0.2f);
  Open();
  for (const Case& c : cases) {
    backend->SetMasterVolume(c.master);
    const VoiceId voice = backend->Start(tone, c.gain, false, 0);
    ASSERT_NE(voice, kNoVoice);
    EXPECT_TRUE(backend->IsPlaying(voice));
    WaitUntilEnded(voice);
    Listen(0.03);  // a silence between the cases
  }
  const std::vector<float> played = Played();

  const std::vector<Burst> bursts = Bursts(played, Rate());
  ASSERT_EQ(bursts.size(), 4u) << "every case but the one at master volume 0 sounds";
  const float expected[] = {1, 0.5f, 0.25f, 0.25f};
  for (std::size_t i = 0; i < bursts.size(); ++i) {
    const auto sound = std::span(played).subspan(bursts[i].begin, bursts[i].end - bursts[i].begin);
    EXPECT_NEAR(Rms(sound), expected[i] * kAmplitude / std::numbers::sqrt2, 0.02 * expected[i])
        << "sound " << i;
    EXPECT_NEAR(bursts[i].Seconds(Rate()), 0.2, 0.001) << "sound " << i << " plays its clip once, whole";
  }
}

TEST_F(MixerOnDisk, OverlappingOneShotsAllSound) {
  Open();
  const VoiceId low = backend->Start(Tone(500, 0.25f, 0.3f), 1, false, 0);
  const VoiceId high = backend->Start(Tone(1300, 0.25f, 0.3f), 1, false, 0);
  ASSERT_NE(low, high);
  EXPECT_TRUE(backend->IsPlaying(low));
  EXPECT_TRUE(backend->IsPlaying(high));
  WaitUntilEnded(low);
  WaitUntilEnded(high);
  const std::vector<float> played = Played();

  const std::vector<Burst> bursts = Bursts(played, Rate());
  ASSERT_EQ(bursts.size(), 1u) << "started together, so they overlap";
  // The mixer's thread may run a pass between the two starts (more than one on a loaded machine),
  // so the second can begin a little later; in the middle of the burst both certainly sound.
  EXPECT_GE(bursts[0].Seconds(Rate()), 0.3 - 0.005);
  EXPECT_LE(bursts[0].Seconds(Rate()), 0.3 + 0.1);
  const auto both = std::span(played).subspan(bursts[0].begin + static_cast<std::size_t>(0.1 * Rate()),
                                              static_cast<std::size_t>(0.15 * Rate()));
  EXPECT_NEAR(AmplitudeAt(both, 500, Rate()), 0.25, 0.03);
  EXPECT_NEAR(AmplitudeAt(both, 1300, Rate()), 0.25, 0.03);
}

TEST_F(MixerOnDisk, AConvertedDeferredClipLetsItsSamplesGoAndIsMadeAgainOnlyToPlayTheOtherWay) {
  const AudioClipRef tone = Tone(440, 0.5f, 0.2f);
  int made = 0;
  const AudioClipRef deferred = AudioClip::Deferred("tone", tone->SampleCount(), kClipRate, [&] {
    ++made;
    return std::vector<float>(tone->Samples().begin(), tone->Samples().end());
  });
  Open();
  backend->Prepare(deferred);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(deferred->HeldBytes(), tone->SampleCount() * sizeof(float));
  const VoiceId once = backend->Start(deferred, 1, false, 0);
  EXPECT_EQ(deferred->HeldBytes(), 0u) << "the mixer holds its own converted copy";
  WaitUntilEnded(once);
  Listen(0.03);
  WaitUntilEnded(backend->Start(deferred, 1, false, 0));
  EXPECT_EQ(made, 1) << "which plays again";
  Listen(0.03);
  const VoiceId looped = backend->Start(deferred, 1, true, 0);
  EXPECT_EQ(made, 2) << "made again to be converted for a loop";
  Listen(0.5);
  backend->Stop(looped);
  Listen(0.05);

  const std::vector<Burst> bursts = Bursts(Played(), Rate());
  ASSERT_EQ(bursts.size(), 3u);
  EXPECT_NEAR(bursts[0].Seconds(Rate()), 0.2, 0.001);
  EXPECT_NEAR(bursts[1].Seconds(Rate()), 0.2, 0.001);
  EXPECT_GT(bursts[2].Seconds(Rate()), 0.4) << "the loop goes round";
}

// Repeats the loop test at different output rates, since the place where a converted clip meets
// its own start depends on the rate.
class LoopingOnDisk : public MixerOnDisk, public ::testing::WithParamInterface<int> {};

TEST_P(LoopingOnDisk, ALoopGoesOnPastItsClipWithoutATickAtTheSeamUntilStopped) {
  constexpr float kHz = 440;  // 44 whole cycles in the clip
  constexpr float kAmplitude = 0.5f;
  Open(GetParam());
  const VoiceId voice = backend->Start(Tone(kHz, kAmplitude, 0.1f), 1, true, 0);
  Listen(0.45);
  EXPECT_TRUE(backend->IsPlaying(voice));
  backend->Stop(voice);
  EXPECT_FALSE(backend->IsPlaying(voice)) << "stopped at once for the caller";
  Listen(0.1);
  const std::vector<float> played = Played();

  const std::vector<Burst> bursts = Bursts(played, Rate());
  ASSERT_EQ(bursts.size(), 1u);
  EXPECT_GT(bursts[0].Seconds(Rate()), 0.3) << "several rounds of a 0.1 s clip";
  EXPECT_LT(bursts[0].Seconds(Rate()), 0.6) << "and silent after the stop";
  // From just after the onset (a sine starting at zero bends there once) to where the stop's fade
  // begins (the fade bends it gently, and the test of gain changes looks at that).
  const std::size_t edge = static_cast<std::size_t>(Rate()) / 100;
  const auto rounds =
      std::span(played).subspan(bursts[0].begin + edge, bursts[0].end - bursts[0].begin - 2 * edge);
  EXPECT_LT(LargestBend(rounds), 2.5 * SmoothBend(kHz, kAmplitude, Rate()))
      << "the seams between rounds are as smooth as the tone";
}

// 44100 is exactly twice the clips' rate; 48000 is 320/147 of it, so there the conversion has no
// whole ratio to rely on.
INSTANTIATE_TEST_SUITE_P(DeviceRates, LoopingOnDisk, ::testing::Values(44100, 48000));

TEST_F(MixerOnDisk, ZeroGainSilencesAVoiceThatGoesOnAndGainChangesGlideWithoutAClick) {
  constexpr float kHz = 440;
  constexpr float kAmplitude = 0.5f;
  Open();
  const VoiceId voice = backend->Start(Tone(kHz, kAmplitude, 0.1f), 1, true, 0);
  Listen(0.15);
  backend->SetGain(voice, 0);
  Listen(0.15);
  EXPECT_TRUE(backend->IsPlaying(voice)) << "muted is not stopped";
  backend->SetGain(voice, 0.5f);
  Listen(0.15);
  backend->Stop(voice);
  Listen(0.05);
  const std::vector<float> played = Played();

  const std::vector<Burst> bursts = Bursts(played, Rate());
  ASSERT_EQ(bursts.size(), 2u);
  EXPECT_GT(static_cast<double>(bursts[1].begin - bursts[0].end) / Rate(), 0.08) << "silent while muted";
  // The levels are compared where each burst holds steady: past a loop's fade-in (40 ms) at the
  // first one's start, past the unmute's glide at the second one's, and short of either's fade-out.
  // How long each burst lasts depends on how far ahead of the test the device mixed, and a fade
  // left in would weigh more in a shorter one.
  const auto steady = [&](const Burst& burst, double skipSeconds) {
    const auto skip = static_cast<std::size_t>(skipSeconds * Rate());
    const auto tail = static_cast<std::size_t>(Rate()) / 100;
    EXPECT_GT(burst.end - burst.begin, skip + tail + static_cast<std::size_t>(Rate()) / 20)
        << "a burst long enough to hold steady for 50 ms";
    return std::span(played).subspan(burst.begin + skip, burst.end - burst.begin - skip - tail);
  };
  EXPECT_NEAR(Rms(steady(bursts[1], 0.01)) / Rms(steady(bursts[0], 0.05)), 0.5, 0.05);
  // Everything after the onset (a sine starting at zero bends there once): the mute, the unmute and
  // the stop, each into or out of silence.
  const std::size_t onset = static_cast<std::size_t>(Rate()) / 200;
  EXPECT_LT(LargestBend(std::span(played).subspan(bursts[0].begin + onset)),
            4 * SmoothBend(kHz, kAmplitude, Rate()))
      << "gain changes glide rather than jump";
}

TEST_F(MixerOnDisk, APannedVoiceIsTurnedDownOnTheFarSpeakerOnly) {
  struct Case {
    float pan;
    double left;  // of the level of the same voice in the middle
    double right;
  };
  const Case cases[] = {{0, 1, 1}, {0.5f, 0.5, 1}, {-0.25f, 1, 0.75}, {-1, 1, 0}, {3, 0, 1}};
  constexpr float kAmplitude = 0.4f;
  const AudioClipRef tone = Tone(440, kAmplitude, 0.2f);
  Open();
  for (const Case& c : cases) {
    WaitUntilEnded(backend->Start(tone, 1, false, c.pan));
    Listen(0.03);
  }
  const Stereo played = PlayedStereo();

  // The bursts of both speakers together, each case's level measured on either side.
  std::vector<float> either(played.left.size());
  for (std::size_t i = 0; i < either.size(); ++i)
    either[i] = std::max(std::abs(played.left[i]), std::abs(played.right[i]));
  const std::vector<Burst> bursts = Bursts(either, Rate());
  ASSERT_EQ(bursts.size(), std::size(cases));
  const double middle = kAmplitude / std::numbers::sqrt2;
  for (std::size_t i = 0; i < bursts.size(); ++i) {
    const std::size_t length = bursts[i].end - bursts[i].begin;
    EXPECT_NEAR(Rms(std::span(played.left).subspan(bursts[i].begin, length)), cases[i].left * middle, 0.01)
        << "pan " << cases[i].pan;
    EXPECT_NEAR(Rms(std::span(played.right).subspan(bursts[i].begin, length)), cases[i].right * middle, 0.01)
        << "pan " << cases[i].pan;
  }
}

TEST_F(MixerOnDisk, ALoopThatBeginsMidSoundGlidesInWithoutAStep) {
  // A loop whose first sample is far from zero, as a ring whose last notes run on into its start is.
  constexpr float kHz = 440;
  constexpr float kAmplitude = 0.4f;
  std::vector<float> samples(static_cast<std::size_t>(kClipRate / 10));
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] =
        kAmplitude * std::cos(2 * std::numbers::pi_v<float> * kHz * static_cast<float>(i) / kClipRate);
  Open();
  backend->Start(AudioClip::FromSamples("ring", std::move(samples), kClipRate), 1, true, 0);
  Listen(0.2);
  const std::vector<float> played = Played();

  const auto first = std::find_if(played.begin(), played.end(), [](float s) { return s != 0.0f; });
  ASSERT_NE(first, played.end());
  const auto start = static_cast<std::size_t>(first - played.begin());
  std::vector<double> steps;
  for (std::size_t i = start; i + 1 < played.size(); ++i)
    steps.push_back(std::abs(played[i + 1] - played[i]));
  std::vector<double> sorted = steps;
  std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
  const double median = sorted[sorted.size() / 2];
  const double opening = std::max(static_cast<double>(std::abs(played[start])),
                                  *std::max_element(steps.begin(), steps.begin() + Rate() / 100));
  EXPECT_LE(opening, 4 * median) << "the first 10 ms rise from silence";
}

TEST_F(MixerOnDisk, AHeldMixerFadesOutPausesAndFadesBackInWhereItWas) {
  constexpr float kHz = 440;
  constexpr float kAmplitude = 0.5f;
  Open();
  const VoiceId voice = backend->Start(Tone(kHz, kAmplitude, 0.1f), 1, true, 0);
  Listen(0.15);
  backend->SetPaused(true);
  Listen(0.15);  // the device goes on writing silence while the mixer is paused
  EXPECT_TRUE(backend->IsPlaying(voice)) << "held is not stopped";
  backend->SetPaused(false);
  Listen(0.15);
  const std::vector<float> played = Played();

  const std::vector<Burst> bursts = Bursts(played, Rate());
  ASSERT_EQ(bursts.size(), 2u) << "sound, a held silence, sound again";
  EXPECT_GT(static_cast<double>(bursts[1].begin - bursts[0].end) / Rate(), 0.08);
  const std::size_t onset = static_cast<std::size_t>(Rate()) / 100;
  EXPECT_LT(LargestBend(std::span(played).subspan(bursts[0].begin + onset)),
            4 * SmoothBend(kHz, kAmplitude, Rate()))
      << "into the hold and out of it without a click";
}

TEST_F(MixerOnDisk, AnAudioSystemSwitchedToTheMixerPlaysItsSourcesAtItsMasterVolume) {
  Engine engine;
  Audio& audio = engine.AddSystem(std::make_unique<Audio>());
  AudioSource& source = engine.CreateObject("speaker").Add<AudioSource>();
  audio.SetMasterVolume(0.5f);  // set while it still records, as saved settings would be
  Open();
  // The volume was set before this backend took over, so the system has to hand it on. From here
  // the fixture's own pointer is empty.
  audio.SetBackend(std::move(backend));

  source.clip = Tone(440, 0.5f, 0.2f);
  source.Play();
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (source.IsPlaying() && std::chrono::steady_clock::now() < deadline) {
    // Game time is not tied to the device here, so the end of the clip has to come from the mixer
    // and not from counted frames.
    engine.Frame(0.01f);
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_FALSE(source.IsPlaying()) << "the source hears from the mixer that its clip has played";
  // Replacing the backend destroys the mixer, which has to happen before Played can read a
  // complete file.
  audio.SetBackend(std::make_unique<RecordingAudioBackend>(engine.Time()));  // closes the device
  const std::vector<float> played = Played();

  const std::vector<Burst> bursts = Bursts(played, Rate());
  ASSERT_EQ(bursts.size(), 1u);
  const auto sound = std::span(played).subspan(bursts[0].begin, bursts[0].end - bursts[0].begin);
  // Amplitude 0.5 at master volume 0.5 makes a sine of 0.25, whose level is about 0.177.
  EXPECT_NEAR(Rms(sound), 0.5 * 0.5 / std::numbers::sqrt2, 0.01);
}

/// A mixer on SDL's dummy driver, as in CI: no device, and sound is used up at the device's pace.
class MixerOnDummy : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::ClearCaptured();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    backend = MixerAudioBackend::Open();
    ASSERT_TRUE(backend);
    // Drops what a successful open may have logged, so a test that counts lines counts only its
    // own.
    Log::ClearCaptured();
  }

  std::unique_ptr<MixerAudioBackend> backend;
};

TEST_F(MixerOnDummy, HundredsOfOneShotsOverlapUpToTheLastChannel) {
  const AudioClipRef long_ = Tone(440, 0.01f, 5);
  std::vector<VoiceId> voices;
  for (int i = 0; i < 256; ++i) voices.push_back(backend->Start(long_, 0.1f, false, 0));
  EXPECT_TRUE(std::all_of(voices.begin(), voices.end(), [this](VoiceId v) { return backend->IsPlaying(v); }))
      << "far more than the first channels";
  std::vector<VoiceId> distinct = voices;
  std::sort(distinct.begin(), distinct.end());
  EXPECT_EQ(std::unique(distinct.begin(), distinct.end()), distinct.end());

  EXPECT_EQ(backend->Start(long_, 1, false, 0), kNoVoice) << "every channel is busy";
  const std::vector<LogLine> lines = Log::TakeLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, LogLevel::Error);

  for (VoiceId voice : voices) backend->Stop(voice);
  EXPECT_TRUE(
      std::none_of(voices.begin(), voices.end(), [this](VoiceId v) { return backend->IsPlaying(v); }));
  const VoiceId again = backend->Start(long_, 1, true, 0);
  EXPECT_TRUE(backend->IsPlaying(again)) << "a stopped voice's channel is free at once";
}

TEST_F(MixerOnDummy, AVoiceEndsWhenItsClipHasPlayedAndItsIdNeverNamesALaterSound) {
  const VoiceId blip = backend->Start(Tone(880, 0.2f, 0.05f), 1, false, 0);
  ASSERT_TRUE(backend->IsPlaying(blip));
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (backend->IsPlaying(blip) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(2ms);
  }
  EXPECT_FALSE(backend->IsPlaying(blip)) << "ended by the mixer, before any Update";
  backend->Update();

  const VoiceId music = backend->Start(Tone(440, 0.2f, 0.1f), 1, true, 0);  // likely on blip's channel
  backend->Stop(blip);
  backend->SetGain(blip, 0);
  EXPECT_FALSE(backend->IsPlaying(blip));
  EXPECT_TRUE(backend->IsPlaying(music)) << "the old id does not reach the new voice";
  std::this_thread::sleep_for(250ms);  // past the clip's length
  backend->Update();
  EXPECT_TRUE(backend->IsPlaying(music)) << "a looping voice goes on";
}

TEST_F(MixerOnDummy, WhatCannotPlayGetsNoVoice) {
  EXPECT_EQ(backend->Start(nullptr, 1, false, 0), kNoVoice);
  EXPECT_TRUE(Log::TakeLines().empty()) << "no clip is a caller's choice, not an error";

  EXPECT_EQ(backend->Start(AudioClip::FromSamples("empty", {}, kClipRate), 1, true, 0), kNoVoice);
  const std::vector<LogLine> lines = Log::TakeLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].text.find("\"empty\""), std::string::npos) << lines[0].text;

  for (VoiceId nothing : {kNoVoice, VoiceId{12345}}) {
    backend->Stop(nothing);
    backend->SetGain(nothing, 1);
    EXPECT_FALSE(backend->IsPlaying(nothing));
  }
}

TEST(MixerAudioBackendOpen, FailsWithAnErrorLineAndLeavesNothingHalfOpen) {
  Log::SetEcho(false);
  platform::ScratchFolder directory;
  struct Case {
    const char* what;
    const char* driver;
    std::string file;
  };
  const Case cases[] = {
      {"an unknown driver", "no-such-driver", ""},
      {"an output file that cannot be made", "disk", (directory.Path() / "missing" / "mix.raw").string()},
  };
  for (const Case& c : cases) {
    Log::ClearCaptured();
    setenv("SDL_AUDIODRIVER", c.driver, 1);
    setenv("SDL_DISKAUDIOFILE", c.file.c_str(), 1);
    EXPECT_EQ(MixerAudioBackend::Open(), nullptr) << c.what;
    const std::vector<LogLine> lines = Log::TakeLines();
    ASSERT_EQ(lines.size(), 1u) << c.what;
    EXPECT_EQ(lines[0].level, LogLevel::Error) << c.what;
    EXPECT_EQ(lines[0].text.rfind("audio: ", 0), 0u) << lines[0].text;
  }

  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const std::unique_ptr<MixerAudioBackend> first = MixerAudioBackend::Open();
  ASSERT_TRUE(first) << "a failed open leaves nothing behind";
  Log::ClearCaptured();
  EXPECT_EQ(MixerAudioBackend::Open(), nullptr) << "SDL_mixer is one per process";
  EXPECT_EQ(Log::TakeLines().size(), 1u);
  EXPECT_NE(first->Start(Tone(440, 0.1f, 0.1f), 1, false, 0), kNoVoice) << "the open one is untouched";
}

}  // namespace
}  // namespace platform
