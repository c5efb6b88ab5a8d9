#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"

namespace rollway {

/// On the level-gate piece: shows the gate's level number by giving its number display the
/// picture of that level.
class NextLevelPath : public platform::Component {
 public:
  platform::Ref<platform::MeshRenderer> textMesh;
  /// Entry k − 1 is the picture of level k.
  std::vector<platform::TextureRef> levelTxts;

  /// Shows `level` (1 or more). A level without a picture leaves the display as it is.
  void Init(int level);

  static void Describe(platform::ClassBuilder<NextLevelPath>& c);
};

}  // namespace rollway
