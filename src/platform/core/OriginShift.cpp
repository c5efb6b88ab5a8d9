#include "platform/core/OriginShift.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace platform {

bool OriginShift::Apply(Engine& engine, const glm::vec3& offset, const std::vector<GameObject*>& frames) {
  if (engine.Time().InPhysicsStep()) {
    Log::Error("the world's origin cannot be shifted during a physics step");
    return false;
  }
  if (offset == glm::vec3(0)) return true;
  const Scene& scene = engine.ActiveScene();
  std::vector<OriginShiftListener*> listeners;
  for (const auto& system : engine.systems_) {
    if (auto* listener = dynamic_cast<OriginShiftListener*>(system.get())) listeners.push_back(listener);
  }
  // Inactive ones too: a hidden trail or a waiting glide keeps its positions for when it is back.
  engine.ForEachComponent(Search::IncludeInactive, [&](Component& component) {
    auto* listener = ComponentCast<OriginShiftListener>(component);
    if (listener != nullptr && &component.Owner().GetScene() == &scene) listeners.push_back(listener);
    return true;
  });

  for (OriginShiftListener* listener : listeners) listener->BeforeOriginShift();
  engine.stepPoses_.Shift(offset, [&] {
    for (GameObject* root : engine.Roots()) {
      if (&root->GetScene() != &scene) continue;
      if (std::find(frames.begin(), frames.end(), root) == frames.end()) {
        Transform& t = root->GetTransform();
        t.SetLocalPosition(t.LocalPosition() - offset);
        continue;
      }
      // By index and from a copy: nothing reparents here, but the list is the frame's own.
      const std::vector<Transform*> children = root->GetTransform().Children();
      for (Transform* child : children) child->SetPosition(child->Position() - offset);
    }
  });
  for (OriginShiftListener* listener : listeners) listener->OnOriginShift(offset);
  return true;
}

}  // namespace platform
