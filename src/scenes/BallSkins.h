#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/Material.h"

namespace rollway {

/// The ball skins, by the skin's number: the player ball wears `Materials()[ballPickedID]`, and the
/// shop's carousel shows them in this order with their prices.
struct BallSkins {
  /// Diamonds each skin costs; 0 for the skins owned from the start.
  static const std::vector<std::int32_t>& Prices();
  /// One material per skin (made once per process).
  static const std::vector<platform::MaterialRef>& Materials();
};

}  // namespace rollway
