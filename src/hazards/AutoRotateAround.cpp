#include "hazards/AutoRotateAround.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Rotation.h"

namespace rollway {

void AutoRotateAround::OnFrame() {
  alpha += speed * GetEngine().Time().DeltaTime();
  platform::Transform& transform = GetTransform();
  // Reading the angles back from the rotation is the costly half; while nothing else has turned the
  // object since the last write, the angles are the ones written then.
  glm::vec3 euler = transform.LocalRotation() == written ? writtenEuler : transform.LocalEulerAngles();
  euler[static_cast<int>(axis)] = platform::TurnRemainder(alpha);
  if (euler == glm::vec3(0, euler.y, 0)) {
    // About y alone (a spinning diamond or bar): the same turn as the Euler angles, with less work.
    transform.SetLocalRotation(glm::angleAxis(glm::radians(euler.y), glm::vec3(0, 1, 0)));
  } else {
    transform.SetLocalEulerAngles(euler);
  }
  written = transform.LocalRotation();
  writtenEuler = euler;
}

void AutoRotateAround::Describe(platform::ClassBuilder<AutoRotateAround>& c) {
  c.Field("speed", &AutoRotateAround::speed)
      .Field(
          "axis", platform::ValueKind::Int,
          [](const AutoRotateAround& r) { return platform::Value(static_cast<std::int32_t>(r.axis)); },
          [](AutoRotateAround& r, const platform::Value& v) {
            const std::int32_t value = std::get<std::int32_t>(v);
            if (value < 0 || value > 2) return false;  // X 0, Y 1, Z 2
            r.axis = static_cast<AXIS>(value);
            return true;
          });
}

}  // namespace rollway
