#pragma once

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace rollway {

/// The player's ball of the playing scene: its body, skins and trail, its three power-up markers
/// (the magnet's with the pulling trigger), its explosion, and the soft shadow under it.
class PlayerBall {
 public:
  PlayerBall() = delete;

  static platform::GameObject& Build(platform::Engine& engine);
  /// How far the magnet reaches from the ball's centre.
  static constexpr float kMagnetReach = 5.5f;
};

}  // namespace rollway
