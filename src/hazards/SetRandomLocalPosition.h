#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "platform/core/Component.h"

namespace rollway {

/// At creation, moves its object to one of `localPositions`, chosen at random, on the axes switched
/// on (x only by default). An empty list leaves the object where it is.
class SetRandomLocalPosition : public platform::Component {
 public:
  std::vector<glm::vec3> localPositions;
  bool X = true;
  bool Y = false;
  bool Z = false;

  static void Describe(platform::ClassBuilder<SetRandomLocalPosition>& c);

 protected:
  void OnCreate() override;
};

}  // namespace rollway
