/*
 * Fires the collect animation when a store write leaves a different diamond count from the last
 * one seen.
 */
#include "ui/DiamondChangeChecker.h"

#include "game/GlobalValue.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace rollway {

// Takes the starting count as already seen, so the counter's first appearance plays nothing.
void DiamondChangeChecker::OnStart() {
  stored.Moved(GetEngine().GetPreferences());
  oldValue = GlobalValue::StoreDiamond();
}

void DiamondChangeChecker::OnFrame() {
  if (!stored.Moved(GetEngine().GetPreferences())) return;
  const std::int32_t diamonds = GlobalValue::StoreDiamond();
  // A write that leaves the diamonds as they were stops here.
  if (diamonds == oldValue) return;
  oldValue = diamonds;
  if (anim) anim->Fire("collect");
}

void DiamondChangeChecker::Describe(platform::ClassBuilder<DiamondChangeChecker>& c) {
  c.Field("anim", &DiamondChangeChecker::anim);
}

}  // namespace rollway
