#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "platform/core/Template.h"
#include "world/WeightedObject.h"

namespace rollway {

/// The templates of the endless path: the start piece, the level gate, the background building and three
/// groups of ordinary pieces from easy to hard. Every spawned piece is designed for the spawner's fixed
/// rotation (−45, 0, 0): its floors descend gently in the world, its "Path" colliders sit one level below its
/// root, and its child "End" is where the next piece attaches.
class PathPieces {
 public:
  PathPieces() = delete;

  static platform::TemplateRef Start();
  /// The gate; its number display shows the pictures of levels 1 to `levels`.
  static platform::TemplateRef Gate(int levels);
  static platform::TemplateRef Building();
  /// Group 1 (easy), 2 (medium) or 3 (hard), with each entry's own weight.
  static std::vector<WeightedObject> Group(int group);

  /// Where the start piece's floor ends: the spawner's first attachment point.
  static glm::vec3 StartEnd();
};

}  // namespace rollway
