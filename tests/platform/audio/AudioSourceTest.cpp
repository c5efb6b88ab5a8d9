/*
 * Plays clips through an audio source into a backend that only records, so starts, gains and
 * endings can be checked exactly and without sound. Time moves by engine frames of fixed length,
 * and a voice ends once game time has passed its clip's duration. A source has one main voice,
 * which Play restarts, and any number of overlapping one-shots. Later tests cover how clips take
 * in their samples.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace platform {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Started = RecordingAudioBackend::StartedSound;
using Voice = RecordingAudioBackend::PlayingVoice;

// 50 frames make a second, so a 0.1 s clip lasts 5 frames.
constexpr float kFrame = 0.02f;

// At 1000 samples a second a clip has one sample per millisecond: 0.3 s gives 300. The content
// does not matter to a recorder.
AudioClipRef Silence(std::string name, float seconds) {
  constexpr int kRate = 1000;
  return AudioClip::FromSamples(std::move(name),
                                std::vector<float>(static_cast<std::size_t>(seconds * kRate)), kRate);
}

// Gains are products of floats and times are sums of frame steps, so both are compared with a
// small tolerance.
MATCHER_P4(StartOf, clip, gain, loop, time, "") {
  return arg.clip == clip && std::abs(arg.gain - gain) < 1e-5f && arg.loop == loop &&
         std::abs(arg.time - time) < 1e-6;
}
MATCHER_P2(VoiceOf, clip, gain, "") { return arg.clip == clip && std::abs(arg.gain - gain) < 1e-5f; }

class AudioSourceTest : public ::testing::Test {
 protected:
  // Members are set up in the order they are declared: the engine, then the audio system, then the
  // recorder it starts out with.
  AudioSourceTest()
      : audio(engine.AddSystem(std::make_unique<Audio>())),
        recording(*audio.Recording()),
        source(engine.CreateObject("speaker").Add<AudioSource>()) {
    Log::SetEcho(false);
    Log::ClearCaptured();
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Frame(kFrame);
  }
  double Now() const { return engine.Time().GameTime(); }

  Engine engine;
  Audio& audio;
  RecordingAudioBackend& recording;
  AudioSource& source;
  AudioClipRef music = Silence("music", 1.0f);
  AudioClipRef click = Silence("click", 0.1f);
  AudioClipRef diamond = Silence("diamond", 0.3f);
};

TEST_F(AudioSourceTest, OneShotsSoundAtVolumeTimesScaleAndOverlap) {
  source.volume = 0.5f;
  Frames(1);
  source.PlayOneShot(diamond, 0.7f);
  const double first = Now();
  Frames(2);
  source.PlayOneShot(click);
  // The limit is on the product, not on the scale: 0.5 × 4 is 2, cut to 1. Limiting the scale
  // first would give 0.5.
  source.PlayOneShot(click, 4.0f);  // louder than full is full

  EXPECT_THAT(recording.TakeStarted(),
              ElementsAre(StartOf("diamond", 0.35f, false, first), StartOf("click", 0.5f, false, Now()),
                          StartOf("click", 1.0f, false, Now())));
  EXPECT_THAT(recording.TakeStarted(), IsEmpty()) << "each start is taken once";
  EXPECT_EQ(recording.Playing().size(), 3u) << "one-shots overlap";

  Frames(5);  // the clicks (0.1 s) have played out, the diamond (0.3 s) has not
  EXPECT_THAT(recording.Playing(), ElementsAre(VoiceOf("diamond", 0.35f)));
  // The diamond has now run 17 frames, 0.34 s, past its 0.3 s.
  Frames(10);
  EXPECT_THAT(recording.Playing(), IsEmpty());
}

TEST_F(AudioSourceTest, MuteSilencesEveryVoiceAndUnmutingRestoresEachOnesGain) {
  source.clip = music;
  source.loop = true;
  source.Play();
  source.PlayOneShot(diamond, 0.5f);

  source.mute = true;
  Frames(1);
  EXPECT_THAT(recording.Playing(), ElementsAre(VoiceOf("music", 0.0f), VoiceOf("diamond", 0.0f)));
  // A voice started under mute still remembers its own scale, which the last check needs when the
  // sound returns.
  source.PlayOneShot(click);
  EXPECT_THAT(recording.Playing().back(), VoiceOf("click", 0.0f)) << "starts silenced while muted";
  EXPECT_TRUE(source.IsPlaying()) << "muted is not stopped";

  source.mute = false;
  source.volume = 0.8f;
  Frames(1);
  // The new volume reaches voices already running, each times its own scale: the diamond gets 0.8
  // × 0.5 = 0.4.
  EXPECT_THAT(recording.Playing(),
              ElementsAre(VoiceOf("music", 0.8f), VoiceOf("diamond", 0.4f), VoiceOf("click", 0.8f)));
}

TEST_F(AudioSourceTest, ALoopingMainVoicePlaysUntilStoppedAndAOnceVoiceEnds) {
  source.clip = music;
  source.loop = true;
  source.Play();
  Frames(150);  // three times the clip's length
  EXPECT_TRUE(source.IsPlaying());

  source.Stop();
  EXPECT_FALSE(source.IsPlaying());

  source.loop = false;
  source.Play();
  // 49 frames are 0.98 s, just short of the 1 s clip; the next frame completes it.
  Frames(49);
  EXPECT_TRUE(source.IsPlaying());
  Frames(1);
  EXPECT_FALSE(source.IsPlaying()) << "played out after the clip's duration";
  // No frame ran between the stop and the second start, so that start is at 150 × 0.02 = 3 s.
  EXPECT_THAT(recording.TakeStarted(),
              ElementsAre(StartOf("music", 1.0f, true, 0.0), StartOf("music", 1.0f, false, 3.0)));
}

TEST_F(AudioSourceTest, PlayRestartsTheMainVoiceAndLeavesOneShotsAlone) {
  source.clip = music;
  source.Play();
  source.PlayOneShot(diamond);
  Frames(10);
  source.Play();

  EXPECT_EQ(recording.TakeStarted().size(), 3u);
  // Voices are listed in the order they started, so the restarted music now comes after the
  // diamond.
  EXPECT_THAT(recording.Playing(), ElementsAre(VoiceOf("diamond", 1.0f), VoiceOf("music", 1.0f)))
      << "one music voice, the new one";
  // The restart came at 0.2 s, so it ends at 1.2 s. This stops at 1.1 s, when the first start
  // would have ended at 1.0 s.
  Frames(45);  // past the end of the first start, short of the second's
  EXPECT_TRUE(source.IsPlaying());

  source.Stop();
  source.PlayOneShot(click);
  source.Stop();
  EXPECT_THAT(recording.Playing(), IsEmpty()) << "Stop ends one-shots too";
}

TEST_F(AudioSourceTest, DisablingOrDestroyingTheSourceStopsItsSound) {
  source.clip = music;
  source.loop = true;
  source.Play();
  source.SetEnabled(false);
  EXPECT_THAT(recording.Playing(), IsEmpty());

  // Clip and loop survive the disabling, so enabling has what it needs to start the music again.
  source.playOnEnable = true;
  source.SetEnabled(true);
  EXPECT_TRUE(source.IsPlaying()) << "plays again on enable";

  engine.Destroy(source.Owner());
  Frames(1);
  EXPECT_THAT(recording.Playing(), IsEmpty());
}

TEST_F(AudioSourceTest, PlayingOnAnInactiveSourceIsAnErrorAndSilent) {
  source.clip = music;
  source.Owner().SetActive(false);
  source.Play();
  source.PlayOneShot(click);

  EXPECT_THAT(recording.TakeStarted(), IsEmpty());
  // One line for each refused call.
  EXPECT_EQ(Log::TakeLines().size(), 2u);
}

TEST_F(AudioSourceTest, ADeferredClipPlaysOnARecorderWithoutBeingMadeAndIsMadeOnceWhenRead) {
  int made = 0;
  // Promises 4 samples at 8 a second, so the duration is known to be 0.5 s before any sample is
  // made.
  const AudioClipRef deferred = AudioClip::Deferred("tune", 4, 8, [&made] {
    ++made;
    return std::vector<float>{0.25f, 5.0f, -0.5f};  // one short, one too loud
  });
  ASSERT_TRUE(deferred);
  EXPECT_FLOAT_EQ(deferred->Duration(), 0.5f);
  source.clip = deferred;
  source.Play();
  Frames(3);
  EXPECT_EQ(recording.TakeStarted().size(), 1u);
  EXPECT_EQ(made, 0);

  // Reading brings the samples to the promised form: 5.0 is cut to 1 and a zero fills the missing
  // fourth place.
  EXPECT_THAT(std::vector<float>(deferred->Samples().begin(), deferred->Samples().end()),
              ElementsAre(0.25f, 1.0f, -0.5f, 0.0f));
  (void)deferred->Samples();
  EXPECT_EQ(made, 1);
  // A rate of zero would leave the clip without a duration, so no clip is made.
  EXPECT_EQ(AudioClip::Deferred("broken", 1, 0, [] { return std::vector<float>{}; }), nullptr);
}

TEST(AudioClipTest, SixteenBitSamplesBecomeUnitFloatsAndTheDurationFollowsTheRate) {
  const std::vector<std::int16_t> samples = {-32768, 0, 16384, 32767};
  const AudioClipRef clip = AudioClip::FromInt16("blip", samples, 8);
  ASSERT_TRUE(clip);
  // Dividing by 32768 maps the lowest value to exactly -1, while the highest stays just below 1.
  EXPECT_THAT(std::vector<float>(clip->Samples().begin(), clip->Samples().end()),
              ElementsAre(-1.0f, 0.0f, 0.5f, 32767.0f / 32768.0f));
  EXPECT_FLOAT_EQ(clip->Duration(), 0.5f);

  const AudioClipRef loud = AudioClip::FromSamples("loud", {2.0f, -3.0f, std::nanf("")}, 44100);
  // Samples beyond ±1 are cut to the limit, and a NaN becomes silence.
  EXPECT_THAT(std::vector<float>(loud->Samples().begin(), loud->Samples().end()),
              ElementsAre(1.0f, -1.0f, 0.0f));

  Log::SetEcho(false);
  EXPECT_EQ(AudioClip::FromSamples("broken", {0.0f}, 0), nullptr);
}

}  // namespace
}  // namespace platform
