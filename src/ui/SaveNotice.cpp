/*
 * Polls the store every frame and shows or hides one warning label to match. The component sits on
 * the canvas rather than on the label's object, so its polling does not depend on the label being
 * active.
 */
#include "ui/SaveNotice.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/storage/Preferences.h"

namespace rollway {

SaveNotice& SaveNotice::AddTo(platform::Engine& engine, platform::GameObject& canvas) {
  platform::GameObject& object = engine.CreateObject("SaveNotice", &canvas.GetTransform());
  auto& label = object.Add<platform::Label>();
  // Bottom left, clear of the power-up buttons on the right and the menus' buttons in the middle.
  label.Place({0, 1}, {24, -18}, {620, 44});
  label.fontSize = 28;
  label.alignment = platform::TextAnchor::MiddleLeft;
  label.color = {1.0f, 0.42f, 0.32f, 1};
  label.outline = true;
  label.SetText(kText);
  object.SetActive(false);
  auto& notice = canvas.Add<SaveNotice>();
  notice.notice = label;
  return notice;
}

void SaveNotice::OnFrame() {
  if (!notice) return;
  const platform::Preferences* store = GetEngine().GetPreferences();
  // Having no store at all counts as not saving.
  const bool saving = store != nullptr && store->SavingState() == platform::Preferences::Saving::Yes;
  platform::GameObject& object = notice->Owner();
  // The label should be active exactly when saving is false, so equal values mean it is wrong:
  // hidden (false) while not saving (false) turns it on. Otherwise SetActive is not called.
  if (object.ActiveSelf() == saving) object.SetActive(!saving);
}

void SaveNotice::Describe(platform::ClassBuilder<SaveNotice>& c) { c.Field("notice", &SaveNotice::notice); }

}  // namespace rollway
