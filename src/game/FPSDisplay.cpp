#include "game/FPSDisplay.h"

#include <fmt/format.h>

#include <cmath>

#include "game/Settings.h"
#include "platform/app/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/ui/Overlay.h"

namespace rollway {

std::string FPSDisplay::ReadoutText(float deltaTime) {
  // Before any frame has been timed there is no rate to show.
  const long fps = deltaTime > 0 ? std::lround(1.0f / deltaTime) : 0;
  return fmt::format("{:.1f} ms ({} fps)", deltaTime * 1000.0f, fps);
}

void FPSDisplay::OnStart() {
  GetEngine().KeepAcrossLoads(Owner());
  // The player's setting holds from the first frame (the settings panel changes it later).
  if (Settings::Get(Settings::Id::FrameTimeReadout) == 0) showInfor = false;
  if (auto* app = GetEngine().GetSystem<platform::AppServices>()) {
    app->SetResolution(static_cast<int>(resolution.x), static_cast<int>(resolution.y), true);
    app->SetTargetFrameRate(setFPS);
    app->SetNeverSleep(true);
  }
}

void FPSDisplay::OnFrame() { deltaTime += (GetEngine().Time().UnscaledDeltaTime() - deltaTime) * 0.1f; }

void FPSDisplay::OnOverlay(platform::Overlay& overlay) {
  if (!showInfor) return;
  const glm::ivec2 screen = overlay.ScreenSize();
  const int size = FontSizeFor(screen.y);
  platform::TextStyle style;
  style.alignment = platform::TextAnchor::UpperLeft;
  style.fontSize = size;
  style.color = {0, 0, 0.5f, 1};
  const auto width = static_cast<float>(screen.x);
  const auto height = static_cast<float>(size);
  overlay.Label({0, 0, width, height}, ReadoutText(deltaTime), style);
  glm::ivec2 display = screen;
  if (auto* app = GetEngine().GetSystem<platform::AppServices>()) display = app->DisplayResolution();
  overlay.Label({250, 0, width, height}, fmt::format("{}x{}", display.x, display.y), style);
}

void FPSDisplay::Describe(platform::ClassBuilder<FPSDisplay>& c) {
  c.Field("showInfor", &FPSDisplay::showInfor)
      // Every pixel is drawn (and a screenshot holds four samples of each): up to a 4K screen.
      .Field("resolution", &FPSDisplay::resolution)
      .Range(1, 4096)
      .Field("setFPS", &FPSDisplay::setFPS);
}

}  // namespace rollway
