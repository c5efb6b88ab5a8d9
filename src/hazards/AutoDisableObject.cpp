#include "hazards/AutoDisableObject.h"

#include "platform/core/Engine.h"

namespace rollway {

void AutoDisableObject::OnEnable() {
  // A copy handed out again before an earlier call came due must not be retired early by it: the
  // delay counts from this enable.
  CancelCallLater("Work");
  CallLater("Work", delay);
}

void AutoDisableObject::Work() {
  if (destroy) {
    GetEngine().Destroy(Owner());
  } else {
    Owner().SetActive(false);
  }
}

void AutoDisableObject::Describe(platform::ClassBuilder<AutoDisableObject>& c) {
  c.Operation("Work", &AutoDisableObject::Work)
      .Field("destroy", &AutoDisableObject::destroy)
      .Field("delay", &AutoDisableObject::delay);
}

}  // namespace rollway
