#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <span>

#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace rollway {

/// The kinds of power-up, in the order of the table: the HUD's buttons stand in this order, left
/// to right.
enum class PowerUpKind : std::uint8_t { Shield, Magnet, X2 };
inline constexpr std::size_t kPowerUpCount = 3;

/// How a power-up shows on the ball while it runs: one shape, hidden while it is off.
struct MarkerLook {
  /// The shape's object under the marker, and its material: the marker's name followed by this.
  const char* visualName;
  const platform::MeshRef& (*mesh)();
  glm::vec3 scale;
  /// Where the shape stands from the ball's centre.
  glm::vec3 offset;
  glm::vec4 color;
  /// Its picture, or none.
  const platform::TextureRef& (*texture)();
  /// Held level as the ball rolls (a ring, a badge) rather than turning with it.
  bool upright;
  /// A glow round its outline (`Material::rim`), or none.
  glm::vec4 rim{0, 0, 0, 0};
};

/// One kind of power-up: all that differs from one kind to the next. The stored stocks, the shop,
/// the HUD's buttons, the ball's timers and markers and the random boxes loop over these rows, so a
/// new kind is a row here, its effect (what the game does while it runs) and its look.
struct PowerUp {
  PowerUpKind kind;
  /// Names its objects: the HUD's "<name>Button", the shop's card, the ball's marker.
  const char* name;
  /// Written on its HUD button and its shop card.
  const char* caption;
  /// The number the player owns, in the preferences store, and what a fresh store holds.
  const char* storedKey;
  std::int32_t storedDefault;
  /// Diamonds for one in the shop, by default, and its card's place there from the left.
  std::int32_t price;
  std::size_t shopPlace;
  /// Seconds it runs once fired, and seconds its HUD button then cools down, by default.
  float duration;
  float coolDown;
  /// The value a random box draws to grant it.
  std::int32_t boxItem;
  glm::vec4 buttonColor;
  MarkerLook marker;

  // The names by which scene data and the console reach it.
  /// The ball's operation that fires it, its flag while it runs, and its duration field.
  const char* ballOperation;
  const char* ballFlag;
  const char* ballDuration;
  /// The HUD's operation that spends one and fires it, its cool-down field, and its cooling flag.
  const char* buttonOperation;
  const char* buttonCoolDown;
  const char* buttonCooling;
  /// The shop's operation that buys one, and its price field.
  const char* buyOperation;
  const char* priceField;
};

/// The table of power-ups.
class PowerUps {
 public:
  PowerUps() = delete;

  /// Every row, in `PowerUpKind` order.
  static std::span<const PowerUp, kPowerUpCount> All();
  static const PowerUp& Of(PowerUpKind kind);
  /// The row whose card stands at `place` in the shop, from 0 to `kPowerUpCount` − 1.
  static const PowerUp& InShopPlace(std::size_t place);
  /// The row a random box's draw grants, or none.
  static const PowerUp* ForBoxItem(std::int32_t item);
};

/// One value for each kind of power-up, looked up by its kind.
template <class T>
struct PerPowerUp : std::array<T, kPowerUpCount> {
  T& operator[](PowerUpKind kind) {
    return std::array<T, kPowerUpCount>::operator[](static_cast<std::size_t>(kind));
  }
  const T& operator[](PowerUpKind kind) const {
    return std::array<T, kPowerUpCount>::operator[](static_cast<std::size_t>(kind));
  }
};

}  // namespace rollway
