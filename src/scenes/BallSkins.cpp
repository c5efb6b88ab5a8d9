#include "scenes/BallSkins.h"

#include <iterator>
#include <string>

#include "assets/TextureFactory.h"
#include "game/GlobalValue.h"

namespace rollway {

const std::vector<std::int32_t>& BallSkins::Prices() {
  // The first two are free; then each costs more, up to a run's worth of diamonds many times over.
  constexpr std::int32_t kPrices[] = {0, 0, 100, 150, 200, 300, 400, 500, 750, 1000, 1500, 2000};
  // The stored picked ball is read as one of these.
  static_assert(std::size(kPrices) == GlobalValue::kBallCount);
  static const std::vector<std::int32_t> prices(std::begin(kPrices), std::end(kPrices));
  return prices;
}

const std::vector<platform::MaterialRef>& BallSkins::Materials() {
  static const std::vector<platform::MaterialRef> skins = [] {
    const glm::vec4 colors[] = {{0.95f, 0.95f, 0.95f, 1}, {0.95f, 0.3f, 0.3f, 1},  {0.3f, 0.8f, 0.35f, 1},
                                {0.3f, 0.5f, 0.95f, 1},   {0.98f, 0.8f, 0.2f, 1},  {0.7f, 0.35f, 0.9f, 1},
                                {1.0f, 0.55f, 0.2f, 1},   {0.2f, 0.85f, 0.85f, 1}, {0.2f, 0.2f, 0.25f, 1},
                                {1.0f, 0.5f, 0.75f, 1},   {0.55f, 0.9f, 0.2f, 1},  {0.85f, 0.65f, 0.45f, 1}};
    static_assert(std::size(colors) == GlobalValue::kBallCount);
    std::vector<platform::MaterialRef> made;
    int index = 0;
    for (const glm::vec4& color : colors) {
      auto skin = platform::Material::Create("Skin" + std::to_string(index));
      skin->color = color;
      skin->mainTexture = TextureFactory::BallSkin(index++);
      made.push_back(skin);
    }
    return made;
  }();
  return skins;
}

}  // namespace rollway
