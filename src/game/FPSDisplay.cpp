#include "game/FPSDisplay.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "game/Settings.h"
#include "platform/app/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/ui/Font.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/UiSystem.h"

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
  constexpr glm::vec4 kPlate{1, 1, 1, 0.8f};
  if (!showInfor) return;
  const glm::ivec2 screen = overlay.ScreenSize();
  // By the shorter side: turned upright, a phone keeps the readout it has lying on its side.
  const int size = FontSizeFor(std::min(screen.x, screen.y));
  platform::TextStyle style;
  style.alignment = platform::TextAnchor::UpperLeft;
  style.fontSize = size;
  style.color = {0, 0, 0.5f, 1};
  const auto width = static_cast<float>(screen.x);
  const auto height = static_cast<float>(size);
  // Below a banner along the top, which would hide it.
  float top = 0;
  if (const auto* ui = GetEngine().GetSystem<platform::UiSystem>()) top = ui->InsetsFor(screen).top;
  const std::string readout = ReadoutText(deltaTime);
  // The size of the frame drawn, which is what a player or a screenshot sees: the display's own
  // mode may differ (a window, a screenshot of another size).
  const std::string resolutionText = fmt::format("{}x{}", screen.x, screen.y);
  // The resolution sits at 250 px, or past the readout where the font is larger (a tall screen),
  // or on a line of its own where the two do not fit side by side.
  glm::vec2 at{250, top};
  const std::shared_ptr<platform::Font> font = platform::Font::Default();
  const auto boundsOf = [&](const std::string& text, glm::vec2 from) {
    return font->LayOut(text, size, {from.x, from.y, 0, 0}, platform::TextAnchor::UpperLeft).bounds;
  };
  if (font) {
    const platform::Rect first = boundsOf(readout, {0, top});
    at.x = std::max(at.x, first.width + height);
    if (at.x + boundsOf(resolutionText, at).width > width) at = {0, top + first.height};
  }
  // Each on a pale plate: dark blue text reads on it over the sky, a dark card or the path alike.
  const auto show = [&](const std::string& text, glm::vec2 from) {
    if (font) {
      const platform::Rect box = boundsOf(text, from);
      overlay.DrawRect({box.x - 2, box.y, box.width + 4, box.height}, kPlate);
    }
    overlay.Label({from.x, from.y, width, height}, text, style);
  };
  show(readout, {0, top});
  show(resolutionText, at);
}

void FPSDisplay::Describe(platform::ClassBuilder<FPSDisplay>& c) {
  c.Field("showInfor", &FPSDisplay::showInfor)
      // Every pixel is drawn (and a screenshot holds four samples of each): up to a 4K screen.
      .Field("resolution", &FPSDisplay::resolution)
      .Range(1, 4096)
      .Field("setFPS", &FPSDisplay::setFPS)
      // The smoothed frame time the readout shows, in seconds: measured, so only read.
      .ReadOnlyField("deltaTime", platform::ValueKind::Float,
                     [](const FPSDisplay& display) -> platform::Value { return display.deltaTime; });
}

}  // namespace rollway
