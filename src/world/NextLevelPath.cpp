#include "world/NextLevelPath.h"

#include "platform/core/GameObject.h"

namespace rollway {

void NextLevelPath::Init(int level) {
  if (!textMesh) return;
  // The renderer's own copy, so that other gates made from the same template keep their number.
  const platform::MaterialRef& material = textMesh->GetMaterial();
  if (level < 1 || static_cast<std::size_t>(level) > levelTxts.size()) return;
  material->mainTexture = levelTxts[static_cast<std::size_t>(level - 1)];
}

void NextLevelPath::Describe(platform::ClassBuilder<NextLevelPath>& c) {
  c.Operation("Init", &NextLevelPath::Init).Field("textMesh", &NextLevelPath::textMesh);
}

}  // namespace rollway
