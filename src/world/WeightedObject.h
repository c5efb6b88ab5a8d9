#pragma once

#include "platform/core/Template.h"

namespace rollway {

/// A path piece template with its own weight, used while its group's weight is 0.
struct WeightedObject {
  platform::TemplateRef pieceTemplate;
  float weight = 0.5f;
};

}  // namespace rollway
