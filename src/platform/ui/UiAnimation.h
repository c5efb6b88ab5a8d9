#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace platform {

/// A few named animations of the control on the same object, started by trigger name ("collect"
/// on a diamond counter, "click" on a button, which fires it itself): a scale pulse, a fade in or a
/// fade out. They run on scaled game time, so they pause with the game's clock, and they change only
/// how the control is drawn (its `animationScale` and `animationAlpha`), never its transform.
class UiAnimation : public Component {
 public:
  enum class Effect { Pulse, FadeIn, FadeOut };

  struct Clip {
    std::string trigger;
    Effect effect = Effect::Pulse;
    /// Game seconds from start to end.
    float duration = 0.3f;
    /// For a pulse: the scale rises from 1 to 1 + amount and back.
    float amount = 0.25f;
    /// Starts again at its end until another clip starts or `Stop`.
    bool loop = false;
    /// Starts whenever the object becomes active.
    bool playOnEnable = false;
  };

  std::vector<Clip> clips;

  /// Starts the clip with this trigger from its beginning, replacing the one playing; an unknown
  /// trigger is an error line.
  void Fire(const std::string& trigger);
  /// Ends the clip playing and draws the control as it is.
  void Stop();
  /// A clip is running (a finished clip holds its last look but is not playing).
  bool Playing() const { return playing_ >= 0 && !finished_; }
  /// The trigger of the clip playing or holding its end, or empty.
  std::string_view PlayingTrigger() const;

  static void Describe(ClassBuilder<UiAnimation>& c) {
    c.Operation("Fire", &UiAnimation::Fire).Operation("Stop", &UiAnimation::Stop);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;

 private:
  void Apply();

  int playing_ = -1;
  float elapsed_ = 0;
  bool finished_ = false;
};

}  // namespace platform
