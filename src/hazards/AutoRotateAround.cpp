#include "hazards/AutoRotateAround.h"

#include <cmath>
#include <cstdint>

#include "platform/core/Engine.h"
#include "platform/core/Rotation.h"
#include "platform/core/StdCompat.h"  // bit_cast
#include "world/CameraSight.h"

namespace rollway {
namespace {

/// The turn for one accumulated angle: its remainder and, about y, its rotation. The gems of a piece
/// are made in one frame and spin at one speed, so they hold the same angle frame after frame and
/// their hooks run one after another: the last angle's turn is usually the next one's too. Kept by
/// the angle's bits, so a cached turn is the very floats the sums would give.
struct Turn {
  std::uint32_t alphaBits = 0;
  bool known = false;
  float degrees = 0;
  glm::quat aboutY{1, 0, 0, 0};
};

const Turn& TurnFor(float alpha) {
  thread_local Turn last;
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(alpha);
  if (!last.known || last.alphaBits != bits) {
    last.alphaBits = bits;
    last.known = true;
    last.degrees = platform::TurnRemainder(alpha);
    last.aboutY = glm::angleAxis(glm::radians(last.degrees), glm::vec3(0, 1, 0));
  }
  return last;
}

}  // namespace

void AutoRotateAround::OnFrame() {
  alpha += speed * GetEngine().Time().DeltaTime();
  platform::Transform& transform = GetTransform();
  // Turned only where it can be seen; back in sight, the angle counted meanwhile turns it at once.
  if (!CameraSight::Reaches(transform)) return;
  // Reading the angles back from the rotation is the costly half; while nothing else has turned the
  // object since the last write, the angles are the ones written then.
  glm::vec3 euler = transform.LocalRotation() == written ? writtenEuler : transform.LocalEulerAngles();
  const Turn& turn = TurnFor(alpha);
  euler[static_cast<int>(axis)] = turn.degrees;
  if (euler == glm::vec3(0, euler.y, 0)) {
    // About y alone (a spinning diamond or bar): the same turn as the Euler angles, with less work.
    transform.SetLocalRotation(axis == AXIS::Y ? turn.aboutY
                                               : glm::angleAxis(glm::radians(euler.y), glm::vec3(0, 1, 0)));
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
