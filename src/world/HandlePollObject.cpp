#include "world/HandlePollObject.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace rollway {

platform::Ref<HandlePollObject> HandlePollObject::Instance;

void HandlePollObject::OnCreate() { Instance = this; }

void HandlePollObject::OnStart() {
  for (int i = 0; i < numberSpawned; ++i) MakeCopy().SetActive(false);
}

platform::GameObject& HandlePollObject::MakeCopy() {
  platform::Engine& engine = GetEngine();
  platform::GameObject* copy = nullptr;
  if (diamondFX) {
    copy = &engine.Instantiate(*diamondFX, &GetTransform());
  } else {
    // The caller always gets an object; without a template it is an empty one.
    platform::Log::Error("the effect pool has no template: handing out empty objects");
    copy = &engine.CreateObject("Effect", &GetTransform());
  }
  listObj.emplace_back(copy);
  return *copy;
}

platform::GameObject& HandlePollObject::GetAvailableObj(bool setActive) {
  for (const auto& entry : listObj) {
    // A copy destroyed from outside reads empty and is passed over.
    platform::GameObject* copy = entry.Get();
    if (copy != nullptr && !copy->ActiveInHierarchy()) {
      copy->SetActive(setActive);
      return *copy;
    }
  }
  platform::GameObject& copy = MakeCopy();
  copy.SetActive(setActive);
  return copy;
}

void HandlePollObject::Describe(platform::ClassBuilder<HandlePollObject>& c) {
  // Each copy is a few objects; a thousand is a hundred times what a run uses.
  c.Field("numberSpawned", &HandlePollObject::numberSpawned).Range(0, 1000);
}

}  // namespace rollway
