#include "hazards/SetupPosAndRotate.h"

#include <cmath>

#include "game/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "world/CameraSight.h"

namespace rollway {
namespace {

/// Rises from 0 to `length` and falls back, linearly, over every 2 × `length` of `t`.
float PingPong(double t, float length) {
  if (!(length > 0)) return 0;
  const double period = 2.0 * length;
  // For length 40 and t 50 the period is 80 and the phase 50, giving 40 − 10 = 30. Floor keeps the
  // phase from going negative when t is.
  const double phase = t - std::floor(t / period) * period;
  return static_cast<float>(length - std::abs(phase - length));
}

}  // namespace

void SetupPosAndRotate::OnStart() {
  if (GameManager::Instance) {
    const GameManager& game = *GameManager::Instance;
    if (setLocalPosX) {
      glm::vec3 local = GetTransform().LocalPosition();
      local.x = platform::Random::Range(game.moveXMin, game.moveXMax);
      GetTransform().SetLocalPosition(local);
    }
    if (checkRotate) {
      const int r = platform::Random::Range(0, 100);
      if (game.rateRotate >= static_cast<float>(r)) allowRotatePingPong = true;
    }
  } else {
    allowRotatePingPong = checkRotate;
  }
  if (!allowRotatePingPong) GetEngine().Destroy(*this);
}

void SetupPosAndRotate::OnFrame() {
  // The swing follows the game's clock: out of sight it may hold still, back in sight it is in step.
  if (!allowRotatePingPong || !CameraSight::Reaches(GetTransform())) return;
  // Global game time: objects with equal settings swing in step.
  GetTransform().SetLocalEulerAngles({0, AngleAt(GetEngine().Time().GameTime()), 0});
}

float SetupPosAndRotate::AngleAt(double gameTime) const {
  return PingPong(gameTime * speed, 2 * maxAngle) - maxAngle;
}

void SetupPosAndRotate::Describe(platform::ClassBuilder<SetupPosAndRotate>& c) {
  c.Field("setLocalPosX", &SetupPosAndRotate::setLocalPosX)
      .Field("checkRotate", &SetupPosAndRotate::checkRotate)
      .Field("speed", &SetupPosAndRotate::speed)
      .Field("maxAngle", &SetupPosAndRotate::maxAngle);
}

}  // namespace rollway
