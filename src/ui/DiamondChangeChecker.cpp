/*
 * Builds the diamond badge and makes it pulse when the stored count changes. The component only
 * plays the animation: the number itself is written by whoever holds the label that Badge returns.
 */
#include "ui/DiamondChangeChecker.h"

#include "game/GlobalValue.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Picture.h"
#include "ui/GameUiBuilder.h"

namespace rollway {

platform::Label& DiamondChangeChecker::Badge(GameUiBuilder& ui, platform::GameObject& parent,
                                             glm::vec2 anchor, glm::vec2 position) {
  platform::Panel& badge = ui.AddPanel(parent, "Diamonds", anchor, position, {250, 68}, Palette::kCard);
  // It hangs from a corner of the screen, clear of a banner there.
  badge.keepsClearOfInsets = true;
  ui.AddPicture(badge.Owner(), "Icon", {0, 0.5f}, {16, 0}, {40, 40}, Palette::kDiamond,
                GameUiBuilder::DiamondIcon());
  platform::Label& count = ui.AddLabel(badge.Owner(), "Count", {1, 0.5f}, {-18, 0}, {170, 60}, 38, "0",
                                       platform::TextAnchor::MiddleRight);
  auto& pulse = badge.Owner().Add<platform::UiAnimation>();
  // The clip's name must match the one OnFrame fires.
  pulse.clips.push_back({"collect", platform::UiAnimation::Effect::Pulse, 0.3f, 0.2f, false, false});
  badge.Owner().Add<DiamondChangeChecker>().anim = pulse;
  return count;
}

void DiamondChangeChecker::OnStart() {
  // The answer is dropped on purpose: this call only sets the watch's starting point, and the
  // count read next is the baseline, so the badge does not pulse just for appearing.
  stored.Moved(GetEngine().GetPreferences());
  oldValue = GlobalValue::StoreDiamond();
}

void DiamondChangeChecker::OnFrame() {
  if (!stored.Moved(GetEngine().GetPreferences())) return;
  const std::int32_t diamonds = GlobalValue::StoreDiamond();
  // Other stored values can be written too, so a moved store alone is not enough. Going from 500
  // to 600 pulses once; a write that leaves 600 in place does not.
  if (diamonds == oldValue) return;
  oldValue = diamonds;
  if (anim) anim->Fire("collect");
}

void DiamondChangeChecker::Describe(platform::ClassBuilder<DiamondChangeChecker>& c) {
  c.Field("anim", &DiamondChangeChecker::anim);
}

}  // namespace rollway
