#include "game/PowerUps.h"

#include "assets/MeshFactory.h"
#include "assets/TextureFactory.h"

namespace rollway {
namespace {

constexpr std::array<PowerUp, kPowerUpCount> kRows{{
    {.kind = PowerUpKind::Shield,
     .name = "Shield",
     .caption = "SHIELD",
     .storedKey = "StoreShield",
     .storedDefault = 2,
     .price = 100,
     .shopPlace = 1,
     .duration = 15,
     .coolDown = 30,
     .boxItem = 2,
     .buttonColor = {0.06f, 0.3f, 0.68f, 1},
     // A clear blue bubble round the ball with a bright, icy rim: the floors are mid to deep colours
     // by day and pale ones only at night, over dark clouds, so a light outline reads against every
     // wave's path (a pale bubble alone vanished there).
     .marker = {.visualName = "Bubble",
                .mesh = &MeshFactory::Sphere,
                .scale = {1.6f, 1.6f, 1.6f},
                .offset = {0, 0, 0},
                .color = {0.03f, 0.2f, 0.8f, 0.25f},
                .texture = nullptr,
                .upright = false,
                .rim = {0.85f, 0.97f, 1.0f, 4.0f}},
     .ballOperation = "ActiveShield",
     .ballFlag = "isUsingShield",
     .ballDuration = "shieldTime",
     .buttonOperation = "ActiveShield",
     .buttonCoolDown = "shieldCoolDown",
     .buttonCooling = "cooldownShield",
     .buyOperation = "BuyShield",
     .priceField = "shieldPrice"},
    {.kind = PowerUpKind::Magnet,
     .name = "Magnet",
     .caption = "MAGNET",
     .storedKey = "StoreMagnet",
     .storedDefault = 2,
     .price = 100,
     .shopPlace = 0,
     .duration = 15,
     .coolDown = 30,
     .boxItem = 0,
     .buttonColor = {0.72f, 0.18f, 0.2f, 1},
     // A level red ring round the ball, as wide as the pull reaches.
     .marker = {.visualName = "Ring",
                .mesh = &MeshFactory::Ring,
                .scale = {2.2f, 1, 2.2f},
                .offset = {0, 0, 0},
                .color = {1.0f, 0.25f, 0.25f, 0.9f},
                .texture = nullptr,
                .upright = true},
     .ballOperation = "ActiveMagnet",
     .ballFlag = "isUsingMagnet",
     .ballDuration = "magnetTime",
     .buttonOperation = "ActiveMagnet",
     .buttonCoolDown = "magnetCoolDown",
     .buttonCooling = "cooldownMagnet",
     .buyOperation = "BuyMagnet",
     .priceField = "magnetPrice"},
    {.kind = PowerUpKind::X2,
     .name = "X2",
     .caption = "X2",
     .storedKey = "StoreX2",
     .storedDefault = 2,
     .price = 100,
     .shopPlace = 2,
     .duration = 15,
     .coolDown = 30,
     .boxItem = 1,
     .buttonColor = {0.6f, 0.3f, 0.0f, 1},
     // A gold "x2" badge over the ball, facing the camera.
     .marker = {.visualName = "Badge",
                .mesh = &MeshFactory::Quad,
                .scale = {0.9f, 0.6f, 1},
                .offset = {0, 1.1f, 0},
                .color = {1.0f, 0.85f, 0.2f, 1},
                .texture = &TextureFactory::X2Badge,
                .upright = true},
     .ballOperation = "ActiveX2",
     .ballFlag = "isUsingX2Item",
     .ballDuration = "x2Time",
     .buttonOperation = "Activex2",
     .buttonCoolDown = "x2CoolDown",
     .buttonCooling = "cooldownX2",
     .buyOperation = "Buyx2",
     .priceField = "x2Price"},
}};

constexpr bool RowsInKindOrder() {
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    if (static_cast<std::size_t>(kRows[i].kind) != i) return false;
  }
  return true;
}
static_assert(RowsInKindOrder(), "a row's place in the table is its kind");

constexpr bool EachShopPlaceOnce() {
  for (std::size_t place = 0; place < kRows.size(); ++place) {
    std::size_t rows = 0;
    for (const PowerUp& row : kRows) rows += row.shopPlace == place ? 1 : 0;
    if (rows != 1) return false;
  }
  return true;
}
static_assert(EachShopPlaceOnce(), "every place in the shop holds one card");

}  // namespace

std::span<const PowerUp, kPowerUpCount> PowerUps::All() { return kRows; }

const PowerUp& PowerUps::Of(PowerUpKind kind) { return kRows[static_cast<std::size_t>(kind)]; }

const PowerUp& PowerUps::InShopPlace(std::size_t place) {
  for (const PowerUp& row : kRows) {
    if (row.shopPlace == place) return row;
  }
  return kRows[place];  // every place holds a card (checked above)
}

const PowerUp* PowerUps::ForBoxItem(std::int32_t item) {
  for (const PowerUp& row : kRows) {
    if (row.boxItem == item) return &row;
  }
  return nullptr;
}

}  // namespace rollway
