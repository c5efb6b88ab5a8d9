#include "platform/ads/TestAdScreen.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>

#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/ads/SimulatedAds.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Font.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/UiSystem.h"

namespace platform {

namespace {

/// The size, at most `size`, at which a line of text fits `width` pixels: a long ad unit id would
/// otherwise run off a narrow screen.
int FittedFontSize(std::string_view text, int size, float width) {
  const std::shared_ptr<Font> font = Font::Default();
  if (!font) return size;
  const float wide = font->LayOut(text, size, {0, 0, 0, 0}, TextAnchor::UpperLeft).bounds.width;
  if (!(wide > width)) return size;
  return std::max(1, static_cast<int>(static_cast<float>(size) * width / wide));
}

}  // namespace

Rect TestAdScreen::ButtonRect(glm::ivec2 screen) {
  // Like the text, the button follows the shorter side: a finger's size on a phone either way up.
  const float size = std::max(48.0f, static_cast<float>(std::min(screen.x, screen.y)) * 0.08f);
  return {static_cast<float>(screen.x) - size * 2.6f, size * 0.5f, size * 2.2f, size};
}

ScreenInsets TestAdScreen::BannerInsets(SimulatedAds& ads, glm::ivec2 screen) {
  ScreenInsets insets;
  ads.NetworkSimulation().ForEachVisibleBanner(
      [&insets, screen](const std::string&, BannerPosition position) {
        const Rect rect = BannerRect(position, BannerSize::FullWidth, screen);
        if (rect.y <= 0) {
          insets.top = std::max(insets.top, rect.height);
        } else if (rect.y + rect.height >= static_cast<float>(screen.y)) {
          insets.bottom = std::max(insets.bottom, rect.height);
        }
        // One in the middle of the screen leaves no edge to keep clear of.
      });
  return insets;
}

void TestAdScreen::OnCreate() {
  auto* ui = GetEngine().GetSystem<UiSystem>();
  auto* ads = GetEngine().GetSystem<SimulatedAds>();
  if (ui == nullptr || ads == nullptr) return;
  // Both are systems of the engine; the source goes with this component (`OnDestroy`).
  ui->SetInsetsFrom([ads](glm::ivec2 screen) { return BannerInsets(*ads, screen); });
}

void TestAdScreen::OnDestroy() {
  if (auto* ui = GetEngine().GetSystem<UiSystem>()) ui->SetInsetsFrom(nullptr);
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
  if (ads == nullptr) return;
  // Text follows the shorter side, so a portrait phone gets the same plate as a landscape one.
  const int side = std::min(screen_.x, screen_.y);
  ads->NetworkSimulation().ForEachVisibleBanner(
      [this, &overlay](const std::string& adUnitId, BannerPosition position) {
        const Rect rect = BannerRect(position, BannerSize::FullWidth, screen_);
        overlay.DrawRect(rect, {0.93f, 0.94f, 0.96f, 1});
        overlay.DrawRect({rect.x, rect.y + rect.height - 2, rect.width, 2}, {0.55f, 0.58f, 0.66f, 1});
        TextStyle text;
        text.alignment = TextAnchor::MiddleCenter;
        text.color = {0.12f, 0.13f, 0.2f, 1};
        const std::string caption = fmt::format("TEST AD  ·  banner  ·  {}", adUnitId);
        text.fontSize =
            FittedFontSize(caption, std::max(14, static_cast<int>(rect.height * 0.36f)), rect.width * 0.94f);
        overlay.Label(rect, caption, text);
      });
  if (!ads->Showing()) return;
  const ScreenAd& ad = *ads->Showing();
  const auto width = static_cast<float>(screen_.x);
  const auto height = static_cast<float>(screen_.y);
  overlay.DrawRect({0, 0, width, height}, {0.08f, 0.09f, 0.14f, 0.96f});

  TextStyle title;
  title.alignment = TextAnchor::MiddleCenter;
  title.fontSize = std::max(24, side / 9);
  title.color = {1.0f, 0.85f, 0.3f, 1};
  overlay.Label({0, height * 0.3f, width, height * 0.2f}, "TEST AD", title);

  TextStyle line;
  line.alignment = TextAnchor::MiddleCenter;
  line.fontSize = std::max(14, side / 30);
  line.color = {0.85f, 0.88f, 0.95f, 1};
  // What is on the screen, as it is: only a video that pays is called a reward.
  const char* kind = ad.paysReward ? "Rewarded video" : ad.rewarded ? "Video" : "Interstitial";
  const std::string detail =
      ad.adUnitId.empty() ? std::string(kind) : fmt::format("{}  ·  {}", kind, ad.adUnitId);
  TextStyle detailStyle = line;
  detailStyle.fontSize = FittedFontSize(detail, line.fontSize, width * 0.92f);
  overlay.Label({0, height * 0.5f, width, height * 0.08f}, detail, detailStyle);
  if (ad.rewarded && std::isfinite(ad.closesAt)) {
    const double left = std::max(0.0, ad.closesAt - GetEngine().Time().RealTime());
    overlay.Label(
        {0, height * 0.6f, width, height * 0.08f},
        fmt::format("{} in {} s", ad.paysReward ? "Reward" : "Ends", static_cast<int>(std::ceil(left))),
        line);
  }

  const Rect button = ButtonRect(screen_);
  overlay.DrawRect(button, {1, 1, 1, 0.9f});
  TextStyle caption = line;
  caption.color = {0.1f, 0.1f, 0.15f, 1};
  overlay.Label(button, ButtonCaption(ad.rewarded), caption);
}

}  // namespace platform
