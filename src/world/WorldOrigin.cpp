#include "world/WorldOrigin.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ball/BallController.h"
#include "game/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/OriginShift.h"
#include "world/HandlePollObject.h"
#include "world/HandleSpawnAndSpeed.h"

namespace rollway {

platform::Ref<WorldOrigin> WorldOrigin::Instance;

void WorldOrigin::OnCreate() { Instance = this; }

glm::dvec3 WorldOrigin::Shifted() { return Instance ? Instance->shifted : glm::dvec3(0); }

void WorldOrigin::OnFrame() {
  GameManager* game = GameManager::Instance.Get();
  if (game == nullptr || game->state != GameManager::State::Playing || !game->Ball) return;
  const glm::vec3 ball = game->Ball->GetTransform().Position();
  // Along the path and down: sideways the ball never goes far, and the path lies on x = 0.
  if (!(std::max(std::fabs(ball.y), std::fabs(ball.z)) > shiftBeyond)) return;
  // Back to where a piece begins: the one the ball is over, or the newest one behind it; sideways
  // nothing moves.
  const platform::Transform* piece = nullptr;
  if (HandleSpawnAndSpeed::Instance) {
    for (const platform::Transform* child : HandleSpawnAndSpeed::Instance->GetTransform().Children()) {
      const float z = child->Position().z;
      if (z <= ball.z && (piece == nullptr || z > piece->Position().z)) piece = child;
    }
  }
  if (piece == nullptr) return;  // nothing built yet: the run is still at its start
  const glm::vec3 start = piece->Position();
  ShiftBy({0, start.y, start.z});
}

void WorldOrigin::ShiftBy(const glm::vec3& offset) {
  // The spawner and the effect pool stay at the origin, holding their pieces and copies, which move.
  std::vector<platform::GameObject*> frames;
  if (HandleSpawnAndSpeed::Instance) frames.push_back(&HandleSpawnAndSpeed::Instance->Owner());
  if (HandlePollObject::Instance) frames.push_back(&HandlePollObject::Instance->Owner());
  if (!platform::OriginShift::Apply(GetEngine(), offset, frames)) return;
  shifted += glm::dvec3(offset);
  ++shifts;
}

void WorldOrigin::Describe(platform::ClassBuilder<WorldOrigin>& c) {
  c.Field("shiftBeyond", &WorldOrigin::shiftBeyond)
      .Range(50, 1e6)
      .ReadOnlyField("shifted", platform::ValueKind::Vector3,
                     [](const WorldOrigin& w) -> platform::Value { return glm::vec3(w.shifted); })
      .ReadOnlyField("shifts", platform::ValueKind::Int,
                     [](const WorldOrigin& w) -> platform::Value { return w.shifts; });
}

}  // namespace rollway
