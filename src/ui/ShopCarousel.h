#pragma once

#include <glm/vec3.hpp>
#include <vector>

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace rollway {

class BallItemPresent;
class MenuManager;
class ShopControllerUI;

/// The shop's balls in the world, one per skin, `kStep` apart along x under one container, high
/// above the start with only sky behind them; the first is centred in the shop's camera view while
/// the container is at its start.
struct ShopCarousel {
  static constexpr glm::vec3 kAt{0, 14, 0};
  static constexpr glm::vec3 kCameraPos{0, 14.5f, -7};
  static constexpr glm::vec3 kCameraRot{4, 0, 0};
  static constexpr float kStep = 2;
  /// Degrees a second each ball turns, so its pattern shows all round.
  static constexpr float kTurnSpeed = 40;

  /// The object shown while the shop is open (`ShopBalls`).
  platform::GameObject* display = nullptr;
  /// What the shop moves along x (`ShopBalls/Container`).
  platform::GameObject* container = nullptr;
  std::vector<BallItemPresent*> balls;

  /// Built before the canvas, so that each frame the balls refresh their bought and picked flags
  /// before the shop's signs read them.
  static ShopCarousel Build(platform::Engine& engine);
  /// Hands the balls and the camera's view of them to the shop, and their display to the menu.
  void AttachTo(MenuManager& menu, ShopControllerUI& shop) const;
};

}  // namespace rollway
