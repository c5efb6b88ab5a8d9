#pragma once

#include "assets/SampleBuffer.h"
#include "platform/audio/AudioClip.h"

namespace rollway {

/// The game's sounds: short effects and a looping music track. Each clip is made once per process
/// and shared; its samples are synthesized when first read (a loading scene prepares them for a
/// backend that plays them; a headless run, which only records what plays, never makes them).
class SoundSynth {
 public:
  SoundSynth() = delete;
  static constexpr int kSampleRate = SampleBuffer::kSampleRate;

  static const platform::AudioClipRef& Music();
  static const platform::AudioClipRef& Click();
  static const platform::AudioClipRef& CollectGem();
  static const platform::AudioClipRef& BallExplosion();
  static const platform::AudioClipRef& NextLevel();
  static const platform::AudioClipRef& Rewarded();
  static const platform::AudioClipRef& UnlockBall();
  static const platform::AudioClipRef& PickBall();
  static const platform::AudioClipRef& NoEnoughGem();
  static const platform::AudioClipRef& BuyItem();
};

}  // namespace rollway
