#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "game/PowerUps.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/OriginShift.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace rollway {

class BallItemPresent;
class GameUiBuilder;
class MenuManager;

/// The shop: a carousel of ball skins that the player steps through, one action button that buys
/// the centred ball or picks it, and a card for each power-up for sale (the rows of `PowerUps`). It sits on
/// the shop panel, so showing the panel enables it (the camera glides to the shop view) and hiding it
/// disables it (the camera glides back).
class ShopControllerUI : public platform::Component, public platform::OriginShiftListener {
 public:
  /// Set before the shop's first frame.
  static platform::Ref<ShopControllerUI> Instance;

  /// One power-up for sale. By name (the console's), its price is reached as its row names it:
  /// `magnetPrice`, `shieldPrice`, `x2Price`.
  struct PowerUpForSale {
    /// Diamonds for one.
    std::int32_t price = 100;
    /// "OWN: " and how many the player owns.
    platform::Ref<platform::Label> ownTxt;
    platform::Ref<platform::Label> priceTxt;
  };
  PerPowerUp<PowerUpForSale> forSale = ForSaleAtRest();
  /// The carousel's balls, left to right, standing `step` apart along x.
  std::vector<platform::Ref<BallItemPresent>> listBall;
  platform::Ref<platform::GameObject> ballContainer;
  float step = 2;
  float moveSpeed = 2;
  /// Steps the container may move away from its start.
  std::int32_t balls = 8;
  platform::Ref<platform::GameObject> lockObj;
  platform::Ref<platform::GameObject> pickedObj;
  platform::Ref<platform::GameObject> gemIcon;
  platform::Ref<platform::Label> priceTxt;
  platform::Ref<platform::Label> stateTxt;
  /// Step to the previous and the next ball; each takes presses only while there is a ball that way.
  platform::Ref<platform::Button> preBut;
  platform::Ref<platform::Button> nextBut;
  /// Index in `listBall` of the centred ball.
  std::int32_t currentID = 0;
  glm::vec3 shopTargetPos{0, 0, 0};
  glm::vec3 shopTargetRot{0, 0, 0};
  float moveCameraToShopSpeed = 10;

  /// Puts the shop panel on `canvas` (`ShopUI`: a top bar with BACK, which Escape presses too, the
  /// title and the diamonds; the signs over the centred ball, < and >, the action button under it
  /// and the three power-ups for sale) and this component on it; `menu` keeps the diamonds' count
  /// up to date. The carousel's balls stand in the world (`ShopCarousel`).
  static ShopControllerUI& Build(GameUiBuilder& ui, platform::GameObject& canvas, MenuManager& menu);

  BallItemPresent* currentBallPresent() const { return currentBall.Get(); }
  void SetItem(BallItemPresent* ball) { currentBall = ball; }

  /// The action button: buys the centred ball if it is locked, picks it if it is unlocked.
  void Click();
  void Next();
  void Pre();
  /// Buys one power-up for its price (by name, its row's `buyOperation`: `BuyMagnet`, ...).
  void BuyPowerUp(PowerUpKind kind);

  float TargetX() const { return moveToX; }

  /// The shop's view and the carousel's places stand in the world, and move with it.
  void OnOriginShift(const glm::vec3& offset) override;

  static void Describe(platform::ClassBuilder<ShopControllerUI>& c);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
  void OnFrame() override;

 private:
  static PerPowerUp<PowerUpForSale> ForSaleAtRest();
  void Buy();
  void Pick();
  /// Spends `price` diamonds if there are that many; otherwise the refusal and the video offer.
  bool Spend(std::int32_t price);
  void MoveCamera(bool toShop);
  BallItemPresent* BallAt(std::int32_t index) const;

  platform::Ref<BallItemPresent> currentBall;
  glm::vec3 moveTo{0, 0, 0};
  float moveToX = 0;
  float limitLeft = 0;
  float limitRight = 0;
  bool isOpened = false;
};

}  // namespace rollway
