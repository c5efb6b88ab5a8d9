#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Label.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace rollway {

/// Tells the player, over every panel, that the progress is not being saved: while the store only
/// reads its file, another copy of the game owns the data folder, no store could be opened, or the
/// disk refused the last write. Diamonds picked up then vanish at the next start, so the player
/// must see it, not only a log line. It shows the label `notice` only then.
class SaveNotice : public platform::Component {
 public:
  static constexpr const char* kText = "PROGRESS IS NOT BEING SAVED";

  platform::Ref<platform::Label> notice;

  /// The notice's label (`SaveNotice` under `canvas`, on top of what is there so far, hidden until
  /// needed) and this component beside it on the canvas.
  static SaveNotice& AddTo(platform::Engine& engine, platform::GameObject& canvas);

  static void Describe(platform::ClassBuilder<SaveNotice>& c);

 protected:
  void OnFrame() override;
};

}  // namespace rollway
