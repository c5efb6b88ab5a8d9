#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "assets/SkinPattern.h"
#include "platform/render/Material.h"

namespace rollway {

/// The ball skins, by the skin's number: the player ball wears `Materials()[ballPickedID]`, and the
/// shop's carousel shows them in this order with their prices.
struct BallSkins {
  /// One skin: its pattern in `mark` on `base`, and what it costs.
  struct Skin {
    SkinPattern pattern;
    glm::vec3 base;
    glm::vec3 mark;
    /// Diamonds; 0 for the skins owned from the start.
    std::int32_t price;
  };
  static const std::vector<Skin>& All();
  /// Diamonds each skin costs; 0 for the skins owned from the start.
  static const std::vector<std::int32_t>& Prices();
  /// One material per skin (made once per process): glossy, so the ball shows the sun's highlight,
  /// a bright rim and the sky mirrored round its edge.
  static const std::vector<platform::MaterialRef>& Materials();
};

}  // namespace rollway
