#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "platform/core/Component.h"

namespace rollway {

/// A burst: every time its object is enabled, its children start at the centre and fly outward
/// along their own directions (their positions as built), shrinking to nothing over `lifetime`
/// seconds. A pooled effect replays it at each reuse.
class FlyApart : public platform::Component {
 public:
  /// Distance the pieces travel, in units of their built offsets.
  float spread = 2.5f;
  float lifetime = 0.6f;

  static void Describe(platform::ClassBuilder<FlyApart>& c);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnFrame() override;

 private:
  void Place();

  std::vector<glm::vec3> directions;
  std::vector<glm::vec3> scales;
  float age = 0;
};

}  // namespace rollway
