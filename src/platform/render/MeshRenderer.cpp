/*
 * Switches a renderer between a shared material and a lazily made copy of its own.
 */
#include "platform/render/MeshRenderer.h"

namespace platform {

void MeshRenderer::SetSharedMaterial(MaterialRef material) {
  shared_ = std::move(material);
  own_.reset();
}

const MaterialRef& MeshRenderer::GetMaterial() {
  // The copy duplicates the material's values but still refers to the same texture object.
  if (!own_) own_ = shared_ ? std::make_shared<Material>(*shared_) : Material::Create("Default");
  return own_;
}

}  // namespace platform
