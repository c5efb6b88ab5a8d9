#include "scenes/WorldMaterials.h"

#include "assets/TextureFactory.h"

namespace rollway {
namespace {

using platform::MaterialRef;

MaterialRef Make(const char* name, const glm::vec4& color, const platform::TextureRef& texture) {
  MaterialRef material = platform::Material::Create(name);
  material->color = color;
  material->mainTexture = texture;
  return material;
}

/// A floor: its sides a good deal darker than its top, a dark line along its edges with a lit bevel
/// inside it, so each slab reads as a solid piece hanging in the air.
MaterialRef Floor(const char* name, const glm::vec4& color, const platform::TextureRef& texture) {
  MaterialRef material = Make(name, color, texture);
  material->sideShade = 0.55f;
  material->edgeWidth = 0.14f;
  material->edgeShade = 0.4f;
  return material;
}

}  // namespace

// The colours here are the first wave's; the palette of each wave replaces them (PaletteShift).
const MaterialRef& WorldMaterials::EasyFloor() {
  static const MaterialRef m = Floor("EasyFloor", {0.3f, 0.62f, 1.0f, 1}, TextureFactory::PathChecker());
  return m;
}
const MaterialRef& WorldMaterials::MediumFloor() {
  static const MaterialRef m = Floor("MediumFloor", {0.62f, 0.45f, 1.0f, 1}, TextureFactory::PathChecker());
  return m;
}
const MaterialRef& WorldMaterials::HardFloor() {
  static const MaterialRef m = Floor("HardFloor", {1.0f, 0.45f, 0.4f, 1}, TextureFactory::PathStripes());
  return m;
}
const MaterialRef& WorldMaterials::Stone() {
  static const MaterialRef m = [] {
    MaterialRef material = Make("Stone", {0.85f, 0.78f, 0.68f, 1}, nullptr);
    material->sideShade = 0.8f;
    return material;
  }();
  return m;
}
const MaterialRef& WorldMaterials::Tower() {
  static const MaterialRef m = [] {
    MaterialRef material = Make("Tower", {0.9f, 0.8f, 0.68f, 1}, TextureFactory::TowerFacade());
    // Walls darker than the roofs that catch the sky; the fog takes less of them, so they stand
    // against the haze as silhouettes.
    material->sideShade = 0.78f;
    material->fog = 0.6f;
    return material;
  }();
  return m;
}
const MaterialRef& WorldMaterials::Island() {
  static const MaterialRef m = [] {
    MaterialRef material = Make("Island", {0.85f, 0.9f, 1.0f, 1}, TextureFactory::IslandFace());
    // Mostly its own colour however far: a silhouette against the haze, not a ghost in it.
    material->fog = 0.35f;
    return material;
  }();
  return m;
}

}  // namespace rollway
