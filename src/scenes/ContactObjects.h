#pragma once

#include <glm/vec3.hpp>
#include <optional>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/Template.h"

namespace rollway {

/// The objects of the path that the ball reacts to, and the bursts of the pickups: each one is
/// built upright onto a given root (the path pieces lay them out with their floors), and each is
/// also a template that can be copied anywhere (the console's `place`).
class ContactObjects {
 public:
  ContactObjects() = delete;

  enum class Kind { Diamond, Boost, Boost2, Falling, Obstacle, Box };
  /// `diamond`, `boost`, `boost2`, `falling`, `obstacle`, `box`.
  static std::optional<Kind> KindFromName(std::string_view name);
  static const char* KindNames();

  /// A spinning, glinting diamond tagged "Dinamond": a trigger the ball collects.
  static void Diamond(platform::GameObject& root);
  /// A pad lying on the floor with scrolling arrows: "Boost" pushes, "Boost II" sets the velocity.
  static void Boost(platform::GameObject& root, bool second);
  /// An unseen trigger tagged "Falling", `size` across, under a gap.
  static void Falling(platform::GameObject& root, const glm::vec3& size);
  /// A block in warning stripes tagged "Finish", `size` across.
  static void Obstacle(platform::GameObject& root, const glm::vec3& size);
  /// A floating power-up box (`RandomBoxItem`), clear of the floor so that only the ball breaks it.
  static void Box(platform::GameObject& root);

  /// A copy-anywhere template of one kind (the falling zone and obstacle at their usual sizes).
  static platform::TemplateRef Template(Kind kind);

  /// Pieces flying apart where a diamond is taken; pooled, so it switches itself off.
  static platform::TemplateRef DiamondBurst();
  /// The ball's explosion on an obstacle, or the shield's flash; it removes itself.
  static platform::TemplateRef Explosion();
  /// The burst of a broken power-up box; it removes itself.
  static platform::TemplateRef BoxBurst();
};

}  // namespace rollway
