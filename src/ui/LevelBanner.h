#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Label.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace rollway {

/// "LEVEL N" across the middle of the screen as the ball passes a level gate: it pops in a little
/// larger, holds, and fades, over `duration` seconds of game time (so a pause holds it too). The
/// label is hidden the rest of the time.
class LevelBanner : public platform::Component {
 public:
  platform::Ref<platform::Label> label;
  float duration = 1.8f;

  /// The label (`LevelBanner` under `canvas`, over what is there so far, hidden) and this component
  /// beside it on the canvas.
  static LevelBanner& AddTo(platform::Engine& engine, platform::GameObject& canvas);

  /// Shows "LEVEL `level`" from now, again from the start if it is showing.
  void Show(int level);
  /// The text shown, or empty when the banner is not up.
  const std::string& Text() const;
  /// Seconds until it has gone.
  float TimeLeft() const { return left; }

  static void Describe(platform::ClassBuilder<LevelBanner>& c);

 protected:
  void OnFrame() override;

 private:
  /// Scale and alpha for the moment `age` seconds in.
  void Pose(float age);

  float left = 0;
};

}  // namespace rollway
