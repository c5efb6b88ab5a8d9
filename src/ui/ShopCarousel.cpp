#include "ui/ShopCarousel.h"

#include <cstdint>
#include <string>

#include "assets/MeshFactory.h"
#include "hazards/AutoRotateAround.h"
#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/BallSkins.h"
#include "ui/BallItemPresent.h"
#include "ui/MenuManager.h"
#include "ui/ShopControllerUI.h"

namespace rollway {

ShopCarousel ShopCarousel::Build(platform::Engine& engine) {
  platform::GameObject& display = engine.CreateObject("ShopBalls");
  display.GetTransform().SetPosition(kAt);
  platform::GameObject& container = engine.CreateObject("Container", &display.GetTransform());
  ShopCarousel carousel{&display, &container, {}};
  const std::vector<std::int32_t>& prices = BallSkins::Prices();
  const std::vector<platform::MaterialRef>& skins = BallSkins::Materials();
  for (std::size_t id = 0; id < skins.size(); ++id) {
    platform::GameObject& ball = engine.CreateObject("Ball" + std::to_string(id), &container.GetTransform());
    ball.GetTransform().SetLocalPosition({kStep * static_cast<float>(id), 0, 0});
    // Tipped toward the camera and turning slowly, so a skin's whole pattern comes round: bands and
    // rings as well as stripes, which a turn about the poles alone would leave standing still.
    ball.GetTransform().SetLocalEulerAngles({-25, 0, 0});
    auto& turn = ball.Add<AutoRotateAround>();
    turn.axis = AutoRotateAround::AXIS::Y;
    turn.speed = kTurnSpeed;
    auto& renderer = ball.Add<platform::MeshRenderer>();
    renderer.mesh = MeshFactory::Sphere();
    renderer.SetSharedMaterial(skins[id]);
    auto& item = ball.Add<BallItemPresent>();
    item.ID = static_cast<std::int32_t>(id);
    item.price = prices[id];
    item.isUnlocked = prices[id] == 0;
    carousel.balls.push_back(&item);
  }
  return carousel;
}

void ShopCarousel::AttachTo(MenuManager& menu, ShopControllerUI& shop) const {
  menu.ShopContainBall = *display;
  shop.ballContainer = *container;
  for (BallItemPresent* ball : balls) shop.listBall.emplace_back(ball);
  // As many steps as there are between the first ball and the last, so the container and the
  // centred ball stay in step at both ends.
  shop.balls = static_cast<std::int32_t>(balls.size()) - 1;
  shop.step = kStep;
  shop.shopTargetPos = kCameraPos;
  shop.shopTargetRot = kCameraRot;
}

}  // namespace rollway
