#include "ui/LevelBanner.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace rollway {
namespace {

// The pop at the start and the fade at the end, in seconds.
constexpr float kPop = 0.25f;
constexpr float kFade = 0.45f;

}  // namespace

LevelBanner& LevelBanner::AddTo(platform::Engine& engine, platform::GameObject& canvas) {
  platform::GameObject& object = engine.CreateObject("LevelBanner", &canvas.GetTransform());
  auto& text = object.Add<platform::Label>();
  // Between the HUD's labels (lower when an ad banner pushes them down) and the ball, over the
  // countdown's place after a continue, which never shows at a gate. The HUD's distance is drawn
  // at this size, so its glyphs are baked before a run's first gate.
  text.Place({0.5f, 0.5f}, {0, -70}, {900, 110});
  text.fontSize = 64;
  text.color = {1.0f, 0.86f, 0.25f, 1};
  text.outline = true;
  text.outlineWidth = 4;
  text.outlineColor = {0.35f, 0.12f, 0.02f, 1};
  text.shadow = true;
  object.SetActive(false);
  auto& banner = canvas.Add<LevelBanner>();
  banner.label = text;
  return banner;
}

void LevelBanner::Show(int level) {
  if (!label) return;
  label->Format("LEVEL {}", level);
  left = std::max(duration, kPop + kFade);
  label->Owner().SetActive(true);
  Pose(0);
}

const std::string& LevelBanner::Text() const {
  static const std::string none;
  return label && left > 0 ? label->GetText() : none;
}

void LevelBanner::Pose(float age) {
  const float pop = std::clamp(age / kPop, 0.0f, 1.0f);
  const float scale = 1.35f - 0.35f * pop * (2 - pop);
  label->animationScale = {scale, scale};
  label->animationAlpha = std::clamp(std::min(age / 0.12f, left / kFade), 0.0f, 1.0f);
}

void LevelBanner::OnFrame() {
  if (left <= 0 || !label) return;
  left -= GetEngine().Time().DeltaTime();
  if (left <= 0) {
    left = 0;
    label->Owner().SetActive(false);
    return;
  }
  Pose(std::max(duration, kPop + kFade) - left);
}

void LevelBanner::Describe(platform::ClassBuilder<LevelBanner>& c) {
  c.Field("label", &LevelBanner::label)
      .Field("duration", &LevelBanner::duration)
      .Operation("Show", &LevelBanner::Show)
      .ReadOnlyField("timeLeft", platform::ValueKind::Float,
                     [](const LevelBanner& banner) -> platform::Value { return banner.left; });
}

}  // namespace rollway
