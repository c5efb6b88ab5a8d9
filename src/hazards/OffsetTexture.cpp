#include "hazards/OffsetTexture.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"

namespace rollway {

void OffsetTexture::OnStart() {
  if (auto* renderer = Owner().Get<platform::MeshRenderer>()) mat = renderer->GetMaterial();
}

void OffsetTexture::OnFrame() {
  if (!mat) return;
  const double offset = std::fmod(GetEngine().Time().GameTime() * speed, 1.0);
  mat->mainTextureOffset = {static_cast<float>(offset), 0};
}

void OffsetTexture::Describe(platform::ClassBuilder<OffsetTexture>& c) {
  c.Field("speed", &OffsetTexture::speed);
}

}  // namespace rollway
