#include "ball/RandomBoxItem.h"

#include "audio/SoundManager.h"
#include "ball/BallController.h"
#include "game/GameManager.h"
#include "game/PowerUps.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"

namespace rollway {
namespace {

/// The ball's object, or a part of it (its magnet sphere reaches a box before the ball does).
bool IsBall(const platform::GameObject& object) {
  for (const platform::Transform* t = &object.GetTransform(); t != nullptr; t = t->Parent()) {
    if (t->Owner().CompareTag("Player")) return true;
  }
  return false;
}

}  // namespace

void RandomBoxItem::OnTriggerBegin(platform::Collider& other) {
  // The ball and its magnet can touch the box in the same step: it breaks once.
  if (broken) return;
  broken = true;
  if (IsBall(other.Owner())) {
    Grant(static_cast<ITEM>(platform::Random::Range(0, static_cast<int>(kPowerUpCount))));
  }
  platform::Engine& engine = GetEngine();
  if (destroyFX) engine.Instantiate(*destroyFX, GetTransform().Position(), glm::quat(1, 0, 0, 0));
  SoundManager::PlaySfxAt(soundCollect, GetTransform().Position());
  engine.Destroy(Owner());
}

void RandomBoxItem::Grant(ITEM item) {
  const PowerUp* row = PowerUps::ForBoxItem(static_cast<std::int32_t>(item));
  if (row != nullptr && GameManager::Instance && GameManager::Instance->Ball) {
    GameManager::Instance->Ball->ActivePowerUp(row->kind);
  }
}

void RandomBoxItem::Describe(platform::ClassBuilder<RandomBoxItem>& c) {
  c.ReadOnlyField("destroyFX", platform::ValueKind::Text, [](const RandomBoxItem& box) {
    return platform::Value(box.destroyFX ? box.destroyFX->Name() : std::string("none"));
  });
}

}  // namespace rollway
