#pragma once

#include <glm/vec3.hpp>

#include "platform/core/Transform.h"

namespace platform {
class Camera;
}

namespace rollway {

/// How far the game camera can see, for what moves only to be seen or only where the ball is: a
/// spinning gem, a swinging, spinning or shuttling obstacle on a piece far ahead. Out of sight, whether
/// such a thing moves changes nothing a player could tell, so it may hold still; it keeps counting its
/// motion, so that back in sight it stands where it would stand had it moved all along. The ball meets
/// only what is in sight.
class CameraSight {
 public:
  CameraSight() = delete;

  /// Whether `position` may be drawn. The camera draws nothing farther than its far plane along its
  /// view, nor (for a screen up to three times as wide as high) farther from it than the far plane's
  /// corners; the world's bend moves far places sideways and up or down, never nearer along the path.
  /// So a place farther ahead or behind along the path than those corners is out of sight whatever the
  /// camera's turn and the bend. True without a game camera: then everything moves.
  static bool Reaches(const glm::vec3& position);
  /// Whether what `moving` turns or moves in place may be drawn, judged by where its parent stands:
  /// a thing in motion would have its own place worked out afresh every frame, its parent's is kept.
  static bool Reaches(const platform::Transform& moving);
  /// How far from the camera the corners of `view`'s far plane lie, on the widest screen counted for:
  /// the farthest ahead or behind along the path that `view` may draw anything.
  static float FarCorner(const platform::Camera& view);
};

}  // namespace rollway
