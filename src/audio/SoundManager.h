#pragma once

#include <glm/vec3.hpp>
#include <span>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

namespace rollway {

/// Plays every sound of the game: one looping music and the short effects. Any part of the game
/// plays a clip through the static operations, which do nothing while no manager exists.
class SoundManager : public platform::Component {
 public:
  static platform::Ref<SoundManager> Instance;

  platform::AudioClipRef musicsGame;
  float musicsGameVolume = 0.5f;
  platform::AudioClipRef soundBallExplosion;
  platform::AudioClipRef soundClick;
  platform::AudioClipRef soundRewarded;
  platform::AudioClipRef soundUnlockBall;
  platform::AudioClipRef soundPickBall;
  platform::AudioClipRef soundNoEnoughGem;
  platform::AudioClipRef soundBuyItem;
  platform::AudioClipRef soundNextLevel;
  platform::AudioClipRef soundCollectGem;

  /// Volume of the music source (0 while no manager exists).
  static float MusicVolume();
  static void SetMusicVolume(float volume);
  /// Volume of the effects source; effects sound at this × this (× their own volume).
  static float SoundVolume();
  static void SetSoundVolume(float volume);

  /// Plays the clip once on the effects source and logs its name (also when it is missing).
  static void PlaySfx(const platform::AudioClipRef& clip);
  /// Plays the clip once with the extra factor `volume`; no log.
  static void PlaySfx(const platform::AudioClipRef& clip, float volume);
  /// Plays the clip once, heard from where it happens: panned by how far `position` lies to the
  /// camera's left or right. Logs its name, as `PlaySfx(clip)` does.
  static void PlaySfxAt(const platform::AudioClipRef& clip, const glm::vec3& position);
  /// The same with the extra factor `volume`; no log.
  static void PlaySfxAt(const platform::AudioClipRef& clip, float volume, const glm::vec3& position);
  /// Plays one of the clips, chosen uniformly at random; nothing for an empty list.
  static void PlaySfx(std::span<const platform::AudioClipRef> clips);
  /// Plays the clip as the music from its start, at the current music volume.
  static void PlayMusic(const platform::AudioClipRef& clip);
  /// Sets the music volume, then plays the clip as the music from its start.
  static void PlayMusic(const platform::AudioClipRef& clip, float volume);
  static void Click();

  /// For controls: plays this manager's click.
  void ClickBut();
  /// Mutes or unmutes the music; it keeps running while muted.
  void PauseMusic(bool isPause);

  static void Describe(platform::ClassBuilder<SoundManager>& c);

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  void PlaySound(const platform::AudioClipRef& clip, platform::AudioSource& source);
  void PlaySound(const platform::AudioClipRef& clip, platform::AudioSource& source, float volume);

  platform::Ref<platform::AudioSource> musicAudio;
  platform::Ref<platform::AudioSource> soundFx;
};

}  // namespace rollway
