#include "hazards/AutoRotate.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Rotation.h"

namespace rollway {

void AutoRotate::OnFrame() {
  alpha += speed * GetEngine().Time().DeltaTime();
  const glm::vec3 euler = GetTransform().EulerAngles();
  // fmod keeps the sign: a negative speed turns through (−360, 0].
  GetTransform().SetEulerAngles({euler.x, euler.y, platform::TurnRemainder(alpha)});
}

void AutoRotate::Describe(platform::ClassBuilder<AutoRotate>& c) { c.Field("speed", &AutoRotate::speed); }

}  // namespace rollway
