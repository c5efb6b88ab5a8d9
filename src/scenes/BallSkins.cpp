#include "scenes/BallSkins.h"

#include <iterator>
#include <string>

#include "assets/TextureFactory.h"
#include "game/GlobalValue.h"

namespace rollway {

const std::vector<BallSkins::Skin>& BallSkins::All() {
  using P = SkinPattern;
  // Each skin pairs two colours far apart in lightness, so its pattern reads at a glance and the
  // roll shows. The first two are free; then each costs more, up to a run's worth of diamonds many
  // times over. The first is the game's own ball: deep red, as on its icon.
  static const Skin kSkins[] = {
      {P::Band, {0.78f, 0.08f, 0.07f}, {0.97f, 0.95f, 0.9f}, 0},
      {P::Stripes, {0.96f, 0.96f, 0.96f}, {0.1f, 0.35f, 0.85f}, 0},
      {P::Spots, {0.15f, 0.62f, 0.2f}, {0.98f, 0.9f, 0.3f}, 100},
      {P::Checker, {0.12f, 0.28f, 0.8f}, {0.95f, 0.95f, 0.95f}, 150},
      {P::Rings, {0.98f, 0.78f, 0.1f}, {0.12f, 0.1f, 0.1f}, 200},
      {P::Spiral, {0.5f, 0.18f, 0.75f}, {1.0f, 0.62f, 0.85f}, 300},
      {P::Halves, {1.0f, 0.5f, 0.1f}, {0.2f, 0.14f, 0.4f}, 400},
      {P::Stripes, {0.1f, 0.75f, 0.78f}, {0.05f, 0.16f, 0.3f}, 500},
      {P::Spots, {0.1f, 0.1f, 0.13f}, {1.0f, 0.75f, 0.2f}, 750},
      {P::Checker, {1.0f, 0.45f, 0.7f}, {0.98f, 0.97f, 0.95f}, 1000},
      {P::Spiral, {0.5f, 0.85f, 0.15f}, {0.08f, 0.3f, 0.12f}, 1500},
      {P::Rings, {0.72f, 0.52f, 0.32f}, {0.3f, 0.16f, 0.08f}, 2000},
  };
  // The stored picked ball is read as one of these.
  static_assert(std::size(kSkins) == GlobalValue::kBallCount);
  static const std::vector<Skin> skins(std::begin(kSkins), std::end(kSkins));
  return skins;
}

const std::vector<std::int32_t>& BallSkins::Prices() {
  static const std::vector<std::int32_t> prices = [] {
    std::vector<std::int32_t> made;
    for (const Skin& skin : All()) made.push_back(skin.price);
    return made;
  }();
  return prices;
}

const std::vector<platform::MaterialRef>& BallSkins::Materials() {
  static const std::vector<platform::MaterialRef> skins = [] {
    std::vector<platform::MaterialRef> made;
    for (const Skin& skin : All()) {
      auto material = platform::Material::Create("Skin" + std::to_string(made.size()));
      // The colours are in the texture; the material only lights it.
      material->mainTexture = TextureFactory::BallSkin(skin.pattern, skin.base, skin.mark);
      // A small, sharp highlight of the sun, as on a polished ball.
      material->specular = 1.3f;
      material->shininess = 80;
      // The sky mirrored faintly head-on, strongly toward the outline, where a real gloss shows it.
      material->reflectivity = 0.35f;
      // A pale rim of sky light round the outline, so a dark skin stands out from a dark path.
      material->rim = {0.75f, 0.85f, 1.0f, 0.3f};
      made.push_back(material);
    }
    return made;
  }();
  return skins;
}

}  // namespace rollway
