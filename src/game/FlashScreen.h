#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Label.h"

namespace rollway {

/// The boot scene's loader: waits a moment, then loads the playing scene in the background while
/// its label counts the progress up to 100%.
class FlashScreen : public platform::Component {
 public:
  /// Seconds before the load begins.
  float delayLoadPlayingScene = 1;
  std::string loadSceneName = "Playing";
  platform::Ref<platform::Label> progressText;

  /// The label's text for a load progress: progress / 0.9, clamped to [0, 1], as a whole percentage.
  static std::string ProgressLabel(float progress);

  static void Describe(platform::ClassBuilder<FlashScreen>& c);

 protected:
  void OnStart() override;

 private:
  platform::Routine LoadAsynchronously(std::string name);
};

}  // namespace rollway
