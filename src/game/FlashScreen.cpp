#include "game/FlashScreen.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace rollway {

std::string FlashScreen::ProgressLabel(float progress) {
  // The load's own progress stops at 0.9 until the scene switches: show that as 100%.
  const float fraction = std::clamp(progress / 0.9f, 0.0f, 1.0f);
  return std::to_string(static_cast<int>(fraction * 100)) + "%";
}

void FlashScreen::OnStart() { StartRoutine(LoadAsynchronously(loadSceneName)); }

platform::Routine FlashScreen::LoadAsynchronously(std::string name) {
  if (progressText) progressText->SetText("");
  co_await platform::WaitSeconds(delayLoadPlayingScene);
  std::shared_ptr<const platform::SceneLoad> load = GetEngine().LoadSceneAsync(name);
  if (!load) co_return;  // an unknown scene: the engine has said so in the log
  for (;;) {
    if (load->IsDone()) co_return;
    if (progressText) progressText->SetText(ProgressLabel(load->Progress()));
    co_await platform::NextFrame();
  }
}

void FlashScreen::Describe(platform::ClassBuilder<FlashScreen>& c) {
  c.Field("delayLoadPlayingScene", &FlashScreen::delayLoadPlayingScene)
      .Field("loadSceneName", &FlashScreen::loadSceneName)
      .Field("progressText", &FlashScreen::progressText);
}

}  // namespace rollway
