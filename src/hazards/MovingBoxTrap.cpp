/*
 * Keeps its own position for the box, moves one coordinate of it back and forth between two ends
 * and copies the result to the transform. The start step fills that position, so it has to come
 * before the frame steps. A frame step counts the motion even when it skips the write. A shift of
 * the world's origin corrects the stored numbers and leaves the transform alone.
 */
#include "hazards/MovingBoxTrap.h"

#include <fmt/format.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "world/CameraSight.h"

namespace rollway {

void MovingBoxTrap::OnStart() {
  if (posPointA > posPointB) {
    platform::Log::Error(
        fmt::format("MovingBoxTrap on \"{}\": posPointA ({}) is above posPointB ({}); it stays put",
                    Owner().Path(), posPointA, posPointB));
    SetEnabled(false);
    return;
  }
  oriPos = space == Space::Self ? GetTransform().LocalPosition() : GetTransform().Position();
  oriPos[static_cast<int>(axis)] = platform::Random::Range(randomAxisMin, randomAxisMax);
  Write();
}

void MovingBoxTrap::OnFrame() {
  float& at = oriPos[static_cast<int>(axis)];
  const float step = GetEngine().Time().DeltaTime() * movingSpeed;
  // Each direction tests only its own end, so a box past an end is not turned twice. Nothing is
  // clamped: at speed 3 and 0.1 s a frame, 3.9 goes to 4.2, past an end at 4, then back to 3.9.
  if (move2A) {
    at -= step;
    if (at < posPointA) move2A = !move2A;
  } else {
    at += step;
    if (at > posPointB) move2A = !move2A;
  }
  // Moved only where it can be seen (the ball meets it only there); back in sight it is where the
  // motion counted meanwhile puts it.
  if (CameraSight::Reaches(GetTransform())) Write();
}

void MovingBoxTrap::OnOriginShift(const glm::vec3& offset) {
  if (space != Space::World) return;
  oriPos -= offset;
  const float along = offset[static_cast<int>(axis)];
  posPointA -= along;
  posPointB -= along;
  // The range moves too, so a start that comes after the shift still draws between the right
  // bounds.
  randomAxisMin -= along;
  randomAxisMax -= along;
}

void MovingBoxTrap::Write() {
  if (space == Space::Self) {
    GetTransform().SetLocalPosition(oriPos);
  } else {
    GetTransform().SetPosition(oriPos);
  }
}

void MovingBoxTrap::Describe(platform::ClassBuilder<MovingBoxTrap>& c) {
  c.Field("posPointA", &MovingBoxTrap::posPointA)
      .Field("posPointB", &MovingBoxTrap::posPointB)
      .Field("randomAxisMin", &MovingBoxTrap::randomAxisMin)
      .Field("randomAxisMax", &MovingBoxTrap::randomAxisMax)
      .Field("move2A", &MovingBoxTrap::move2A)
      .Field("movingSpeed", &MovingBoxTrap::movingSpeed)
      .Field(
          "axis", platform::ValueKind::Int,
          [](const MovingBoxTrap& trap) { return platform::Value(static_cast<std::int32_t>(trap.axis)); },
          [](MovingBoxTrap& trap, const platform::Value& v) {
            const std::int32_t value = std::get<std::int32_t>(v);
            // The axis indexes the position vector, so another number would reach outside it;
            // refusing leaves the old axis.
            if (value < 0 || value > 2) return false;  // X 0, Y 1, Z 2
            trap.axis = static_cast<AXIS>(value);
            return true;
          })
      .Field(
          "space", platform::ValueKind::Int,
          [](const MovingBoxTrap& trap) { return platform::Value(static_cast<std::int32_t>(trap.space)); },
          [](MovingBoxTrap& trap, const platform::Value& v) {
            const std::int32_t value = std::get<std::int32_t>(v);
            if (value < 0 || value > 1) return false;  // World 0, Self 1
            trap.space = static_cast<Space>(value);
            return true;
          });
}

}  // namespace rollway
