#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"

namespace rollway {

/// A pool of copies of the diamond pick-up effect. A copy is free exactly when it is not active in
/// the hierarchy; the pool never switches copies off itself (the effect retires itself) and grows
/// by one copy when every copy is in use.
class HandlePollObject : public platform::Component {
 public:
  static platform::Ref<HandlePollObject> Instance;

  platform::TemplateRef diamondFX;
  /// Copies made before the first frame.
  int numberSpawned = 10;

  /// The oldest free copy with its active flag set to `setActive`, or a new copy when none is free.
  platform::GameObject& GetAvailableObj(bool setActive);

  /// Every copy made, in the order made.
  std::size_t CopyCount() const { return listObj.size(); }
  platform::GameObject* Copy(std::size_t index) const { return listObj[index].Get(); }

  static void Describe(platform::ClassBuilder<HandlePollObject>& c);

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  platform::GameObject& MakeCopy();

  std::vector<platform::Ref<platform::GameObject>> listObj;
};

}  // namespace rollway
