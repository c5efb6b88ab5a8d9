#include "platform/ads/TestAdScreen.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/ads/SimulatedAds.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Overlay.h"

namespace platform {

Rect TestAdScreen::ButtonRect(glm::ivec2 screen) {
  const float size = std::max(48.0f, static_cast<float>(screen.y) * 0.08f);
  return {static_cast<float>(screen.x) - size * 2.6f, size * 0.5f, size * 2.2f, size};
}

void TestAdScreen::HandleButton() {
  auto* ads = GetEngine().GetSystem<SimulatedAds>();
  auto* input = GetEngine().GetSystem<Input>();
  if (ads == nullptr || input == nullptr || !ads->Showing()) return;
  bool pressed = input->WasPressed(Key::Escape);
  const Rect button = ButtonRect(screen_);
  for (const PointerEvent& event : input->PointerEvents()) {
    if (event.phase != PointerEvent::Phase::Down) continue;
    const glm::vec2 at = event.position * glm::vec2(screen_);
    pressed = pressed || button.Contains(at);
  }
  if (!pressed) return;
  // The button cuts a video short; an interstitial can only be closed.
  ads->EndShowing(ads->Showing()->rewarded ? AdOutcome::Skipped : AdOutcome::Closed);
}

void TestAdScreen::OnOverlay(Overlay& overlay) {
  screen_ = overlay.ScreenSize();
  auto* ads = GetEngine().GetSystem<SimulatedAds>();
  if (ads == nullptr || !ads->Showing()) return;
  const ScreenAd& ad = *ads->Showing();
  const auto width = static_cast<float>(screen_.x);
  const auto height = static_cast<float>(screen_.y);
  overlay.DrawRect({0, 0, width, height}, {0.08f, 0.09f, 0.14f, 0.96f});

  TextStyle title;
  title.alignment = TextAnchor::MiddleCenter;
  title.fontSize = std::max(24, screen_.y / 9);
  title.color = {1.0f, 0.85f, 0.3f, 1};
  overlay.Label({0, height * 0.3f, width, height * 0.2f}, "TEST AD", title);

  TextStyle line;
  line.alignment = TextAnchor::MiddleCenter;
  line.fontSize = std::max(14, screen_.y / 30);
  line.color = {0.85f, 0.88f, 0.95f, 1};
  std::string detail = ad.rewarded ? "Rewarded video" : "Interstitial";
  if (!ad.adUnitId.empty()) detail += "  ·  " + ad.adUnitId;
  overlay.Label({0, height * 0.5f, width, height * 0.08f}, detail, line);
  if (ad.rewarded && std::isfinite(ad.closesAt)) {
    const double left = std::max(0.0, ad.closesAt - GetEngine().Time().RealTime());
    overlay.Label({0, height * 0.6f, width, height * 0.08f},
                  fmt::format("Reward in {} s", static_cast<int>(std::ceil(left))), line);
  }

  const Rect button = ButtonRect(screen_);
  overlay.DrawRect(button, {1, 1, 1, 0.9f});
  TextStyle caption = line;
  caption.color = {0.1f, 0.1f, 0.15f, 1};
  overlay.Label(button, ButtonCaption(ad.rewarded), caption);
}

}  // namespace platform
