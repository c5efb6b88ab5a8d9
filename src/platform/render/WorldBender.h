#pragma once

#include "platform/core/Component.h"

namespace platform {

/// Holds the two amounts by which the renderer bends the world: every world vertex, d ahead of the
/// camera along z, moves by −`kScale` · amount · d² in x (`xBend`) and in y (`yBend`), so a positive
/// X amount swings the far path to the left and a positive Y amount sinks it below the horizon (see
/// `WorldBend`). Physics never sees the bend. The renderer reads, each frame, of the benders enabled on
/// active objects the one enabled first; without one nothing bends.
class WorldBender : public Component {
 public:
  /// Bend amounts as the game tunes them (a few units either way); the renderer multiplies them by
  /// `kScale` per unit of distance squared.
  static constexpr float kScale = 0.0001f;

  float xBend = 0;
  float yBend = 0;

  float XBend() const { return xBend; }
  float YBend() const { return yBend; }
  void SetBend(float x, float y) {
    xBend = x;
    yBend = y;
  }

  static void Describe(ClassBuilder<WorldBender>& c) {
    c.Field("xBend", &WorldBender::xBend).Field("yBend", &WorldBender::yBend);
  }

 protected:
  // Joins and leaves the renderers' `RenderRegistry`.
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace platform
