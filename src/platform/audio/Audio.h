#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"

namespace platform {

class AudioSource;
class GameObject;
class RecordingAudioBackend;

/// The audio system: it owns the backend that plays sound and keeps the playing voices of every
/// enabled `AudioSource` in step with the source's volume and mute at the end of each frame. Add it
/// with `engine.AddSystem(std::make_unique<Audio>())`; without it the engine is silent and audio
/// sources do nothing.
class Audio : public EngineSystem {
 public:
  /// Records sound on the running engine's clock (`RecordingAudioBackend`) until a real backend is
  /// set; make it while its engine exists.
  Audio();
  explicit Audio(std::unique_ptr<AudioBackend> backend);
  ~Audio() override;

  /// Replaces the backend; what the old one was playing ends with it, and the master volume carries
  /// over.
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& Backend() const { return *backend_; }
  /// The backend when it is a recording one (tests, the console), otherwise null.
  RecordingAudioBackend* Recording() const;

  /// Gets `clip` ready to start without delay, as far as the backend needs it (see
  /// `AudioBackend::Prepare`): a loading screen makes its sounds here.
  void Prepare(const AudioClipRef& clip) { backend_->Prepare(clip); }

  /// Scales every sound, 0–1.
  void SetMasterVolume(float volume);
  float MasterVolume() const { return masterVolume_; }

  /// Where sounds are heard from: a sound played at a place (`AudioSource::PlayOneShotAt`) is
  /// panned by how far it lies to the listener's right or left. No listener, or one destroyed:
  /// every sound plays from the middle.
  void SetListener(GameObject& listener);
  /// Sideways distance, in world units, at which a sound is heard from one speaker only.
  void SetPanWidth(float units);
  /// The pan (−1 to 1) of a sound at `worldPosition`: its offset along the listener's right axis
  /// over the pan width, clamped; 0 without a listener.
  float PanAt(const glm::vec3& worldPosition) const;

  void EndFrame() override;
  /// Every voice pauses while the game is held (a full-screen ad) and goes on where it was after.
  void GameHeld(bool held) override;

 private:
  friend class AudioSource;

  void Register(AudioSource& source);
  void Unregister(const AudioSource& source);

  std::unique_ptr<AudioBackend> backend_;
  std::vector<Ref<AudioSource>> sources_;
  Ref<GameObject> listener_;
  float panWidth_ = 4;
  float masterVolume_ = 1;
  bool paused_ = false;
};

}  // namespace platform
