/*
 * Drives the game's sound manager against an audio backend that records each start instead of
 * sounding it. The fixture puts a manager with synthetic clips into a test world and steps once,
 * so the looping music is already on record when a test body begins. Tests then call the manager's
 * static operations and compare the clip, gain, loop flag or pan that was recorded. Reading the
 * record empties it, so the order of calls and reads matters.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "audio/SoundManager.h"
#include "platform/audio/Audio.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "support/TestWorld.h"

namespace rollway {
namespace {

using ::testing::ElementsAre;

platform::AudioClipRef Tone(const char* name, float seconds = 0.5f) {
  // A constant level of 0.1 at 8000 samples a second: the default half second makes 4000 samples.
  return platform::AudioClip::FromSamples(
      name, std::vector<float>(static_cast<std::size_t>(seconds * 8000), 0.1f), 8000);
}

class SoundManagerTest : public ::testing::Test {
 protected:
  SoundManagerTest() {
    manager = &world.Engine().CreateObject("SoundManager").Add<SoundManager>();
    manager->musicsGame = Tone("Music", 4);
    manager->soundCollectGem = Tone("Gem");
    manager->soundNextLevel = Tone("Level");
    manager->soundClick = Tone("Click");
    world.Step();  // the music starts before the first frame
  }
  /// "CLIP GAIN LOOP" for every sound started since the last call.
  std::vector<std::string> Started() {
    std::vector<std::string> lines;
    for (const auto& s : world.Engine().GetSystem<platform::Audio>()->Recording()->TakeStarted()) {
      lines.push_back(fmt::format("{} {:.4f}{}", s.clip, s.gain, s.loop ? " loop" : ""));
    }
    return lines;
  }

  testing::TestWorld world;
  // Belongs to the engine's object, so it must not be used once that object is destroyed.
  SoundManager* manager = nullptr;
};

TEST_F(SoundManagerTest, MusicLoopsAndEffectsPlayOverItAtTheirVolumes) {
  EXPECT_THAT(Started(), ElementsAre("Music 0.5000 loop"));
  SoundManager::PlaySfx(manager->soundCollectGem, 0.35f);
  SoundManager::PlaySfx(manager->soundNextLevel);
  EXPECT_THAT(Started(), ElementsAre("Gem 0.3500", "Level 1.0000"));

  SoundManager::SetSoundVolume(0.5f);  // effects sound at this squared (× their own factor)
  SoundManager::PlaySfx(manager->soundCollectGem, 0.35f);
  SoundManager::Click();
  // The gem's own 0.35 × 0.5² = 0.0875; the click's 1 × 0.5² = 0.25.
  EXPECT_THAT(Started(), ElementsAre("Gem 0.0875", "Click 0.2500"));
  EXPECT_EQ(SoundManager::MusicVolume(), 0.5f);
}

TEST_F(SoundManagerTest, PlayMusicRestartsAndPauseOnlyMutes) {
  // Called only to empty the record of the fixture's music.
  Started();
  SoundManager::PlayMusic(manager->musicsGame);
  EXPECT_THAT(Started(), ElementsAre("Music 0.5000 loop"));  // the same clip starts again
  SoundManager::PlayMusic(manager->musicsGame, 0.8f);
  EXPECT_THAT(Started(), ElementsAre("Music 0.8000 loop"));
  manager->PauseMusic(true);
  // A frame after each switch, so that a start made in either would be on record.
  world.Step();
  manager->PauseMusic(false);
  world.Step();
  EXPECT_THAT(Started(), ElementsAre());  // unmuting resumes: nothing starts anew
}

TEST_F(SoundManagerTest, MissingClipsPlayNothingButTheOneClipFormStillLogs) {
  Started();
  platform::Log::TakeLines();
  SoundManager::PlaySfx(nullptr);
  SoundManager::PlaySfx(nullptr, 0.5f);
  SoundManager::PlaySfx(std::span<const platform::AudioClipRef>());
  EXPECT_THAT(Started(), ElementsAre());
  const auto lines = platform::Log::TakeLines();
  // Three silent calls leave a single line, so the other two forms log nothing.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, platform::LogLevel::Info);

  SoundManager::PlaySfx(manager->soundNextLevel);
  EXPECT_EQ(platform::Log::TakeLines().at(0).text, "Level");
}

TEST_F(SoundManagerTest, AnEffectIsHeardFromWhereItHappensBesideTheListener) {
  // A listener turned a quarter round (its right is −z): what lies on the world's −z is on its right.
  platform::GameObject& ear = world.Engine().CreateObject("Ear");
  ear.GetTransform().SetEulerAngles({0, 90, 0});
  platform::Audio& audio = *world.Engine().GetSystem<platform::Audio>();
  audio.SetListener(ear);
  Started();
  struct Case {
    glm::vec3 at;
    float pan;
  };
  // The pan is the distance to the listener's right over 4, held to −1 to 1: z = −2 gives 2 / 4 =
  // 0.5, and z = 40 gives −10, held at −1. Distance ahead or above has no part in it, so x = 3
  // leaves −0.25 as it is.
  const Case cases[] = {{{7, 5, 0}, 0}, {{0, 0, -2}, 0.5f}, {{3, 0, 1}, -0.25f}, {{0, 0, 40}, -1}};
  for (const Case& c : cases) {
    SoundManager::PlaySfxAt(manager->soundCollectGem, 0.35f, c.at);
    // Read straight from the record, since Started() leaves out the pan.
    const auto started = audio.Recording()->TakeStarted();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_NEAR(started[0].pan, c.pan, 1e-5f) << c.at.x << "," << c.at.y << "," << c.at.z;
    EXPECT_FLOAT_EQ(started[0].gain, 0.35f) << "as loud on its own side as in the middle";
  }

  world.Engine().Destroy(ear);
  world.Step();
  // The same spot gave 0.5 while the listener existed.
  SoundManager::PlaySfxAt(manager->soundCollectGem, 0.35f, {0, 0, -2});
  EXPECT_EQ(audio.Recording()->TakeStarted().at(0).pan, 0) << "no listener: from the middle";
}

TEST_F(SoundManagerTest, WithoutAManagerEveryStaticOperationIsIgnored) {
  world.Engine().Destroy(manager->Owner());
  world.Step();
  Started();
  SoundManager::PlaySfx(Tone("Lost"));
  SoundManager::PlayMusic(Tone("Lost"), 1);
  SoundManager::Click();
  EXPECT_THAT(Started(), ElementsAre());
  EXPECT_EQ(SoundManager::SoundVolume(), 0);
}

}  // namespace
}  // namespace rollway
