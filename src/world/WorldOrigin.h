#pragma once

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace rollway {

/// Keeps the world near the origin while a run is played. Once the ball is more than `shiftBeyond` from
/// the origin along the path or below it, everything is shifted back by where the piece under it (or the
/// newest behind it) begins, a whole number of pieces, so that floats keep their precision and the physics
/// its tolerances however far the run goes (see `platform::OriginShift`). Nobody notices: the run's
/// distance counts what the world was shifted by, and a replay shifts at the same frames as its run.
class WorldOrigin : public platform::Component {
 public:
  static platform::Ref<WorldOrigin> Instance;

  /// Units from the origin at which the world is brought back.
  float shiftBeyond = 1000;

  /// How far the world has been shifted back since the scene was loaded (nothing without a
  /// `WorldOrigin`): a place in the world now, plus this, is where it would be had nothing shifted.
  static glm::dvec3 Shifted();
  int Shifts() const { return shifts; }

  static void Describe(platform::ClassBuilder<WorldOrigin>& c);

 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  /// Shifts the world by `-offset` and counts it.
  void ShiftBy(const glm::vec3& offset);

  glm::dvec3 shifted{0, 0, 0};
  int shifts = 0;
};

}  // namespace rollway
