#pragma once

#include <cstdint>
#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/storage/PreferencesWatch.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiAnimation.h"

namespace rollway {

class GameUiBuilder;

/// On a diamond counter: plays the "collect" animation whenever the stored diamonds change, up or
/// down (a pickup, a purchase, a paid continue).
class DiamondChangeChecker : public platform::Component {
 public:
  platform::Ref<platform::UiAnimation> anim;

  /// A diamond and the count of diamonds in a small card named "Diamonds", hung from `anchor` of
  /// `parent`, clear of a banner; the card pulses when the count changes. Answers the count's label.
  static platform::Label& Badge(GameUiBuilder& ui, platform::GameObject& parent, glm::vec2 anchor,
                                glm::vec2 position);

  static void Describe(platform::ClassBuilder<DiamondChangeChecker>& c);

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  std::int32_t oldValue = 0;
  // The stored count is read again only once the store has been written.
  platform::PreferencesWatch stored;
};

}  // namespace rollway
