#pragma once

#include <glm/vec3.hpp>

namespace rollway {

/// The colours of one difficulty wave: its sky, its clouds, its light, its path and its scenery.
/// Linear RGB in [0, 1]. The warning colours (obstacles, falling zones, pads) are not here: they
/// read the same in every wave. See docs/look.md for how the rows are designed.
struct WavePalette {
  glm::vec3 zenith{0};
  glm::vec3 middle{0};
  glm::vec3 horizon{0};
  glm::vec3 below{0};
  glm::vec3 sun{0};
  glm::vec3 cloudLight{0};
  glm::vec3 cloudShade{0};
  glm::vec3 deepCloudLight{0};
  glm::vec3 deepCloudShade{0};
  /// The sun's light on the world, and the sky's ambient light.
  glm::vec3 light{0};
  glm::vec3 ambient{0};
  glm::vec3 floorEasy{0};
  glm::vec3 floorMedium{0};
  glm::vec3 floorHard{0};
  glm::vec3 stone{0};
  glm::vec3 tower{0};
  glm::vec3 island{0};

  /// Calls `visit(name, member)` for every colour, in the order above: one list for blending,
  /// printing and checking them.
  template <class Visit>
  static void EachColor(Visit&& visit) {
    visit("zenith", &WavePalette::zenith);
    visit("middle", &WavePalette::middle);
    visit("horizon", &WavePalette::horizon);
    visit("below", &WavePalette::below);
    visit("sun", &WavePalette::sun);
    visit("cloudLight", &WavePalette::cloudLight);
    visit("cloudShade", &WavePalette::cloudShade);
    visit("deepCloudLight", &WavePalette::deepCloudLight);
    visit("deepCloudShade", &WavePalette::deepCloudShade);
    visit("light", &WavePalette::light);
    visit("ambient", &WavePalette::ambient);
    visit("floorEasy", &WavePalette::floorEasy);
    visit("floorMedium", &WavePalette::floorMedium);
    visit("floorHard", &WavePalette::floorHard);
    visit("stone", &WavePalette::stone);
    visit("tower", &WavePalette::tower);
    visit("island", &WavePalette::island);
  }

  /// `from` at 0, `to` at 1, every colour blended alike.
  static WavePalette Mix(const WavePalette& from, const WavePalette& to, float t);
};

}  // namespace rollway
