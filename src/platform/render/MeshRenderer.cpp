/*
 * Keeps a renderer's registration in step with its enabled state, and clones its shared material
 * on demand.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/render/RenderRegistry.h"

namespace platform {

void MeshRenderer::OnEnable() { RenderRegistry::Join(*this); }
void MeshRenderer::OnDisable() { RenderRegistry::Leave(*this); }

void MeshRenderer::SetSharedMaterial(MaterialRef material) {
  shared_ = std::move(material);
  own_.reset();
}

const MaterialRef& MeshRenderer::GetMaterial() {
  // Copies the values as they are now; later changes to the shared material no longer reach this
  // renderer.
  if (!own_) own_ = shared_ ? std::make_shared<Material>(*shared_) : Material::Create("Default");
  return own_;
}

}  // namespace platform
