#include "ball/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ball/BallController.h"
#include "game/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"

namespace rollway {

std::optional<float> Autopilot::TargetX(const glm::vec3& ball, float lookAhead) const {
  const float z = ball.z + lookAhead;
  std::optional<float> best;
  float bestScore = std::numeric_limits<float>::max();
  for (platform::GameObject* floor : platform::Engine::Current().FindObjectsWithTag("Path")) {
    if (floor->Get<platform::BoxCollider>() == nullptr) continue;
    const platform::Transform& t = floor->GetTransform();
    // The top face's centre line, from its back edge to its front edge (a floor is a scaled unit box).
    const glm::vec3 back = t.TransformPoint({0, 0.5f, -0.5f});
    const glm::vec3 front = t.TransformPoint({0, 0.5f, 0.5f});
    if (z < back.z || z > front.z) continue;
    const float along = (z - back.z) / std::max(front.z - back.z, 1e-3f);
    const float height = back.y + (front.y - back.y) * along;
    if (height > ball.y + 1.0f) continue;  // a floor above the ball is not the one it rolls to
    const float halfWidth = t.LossyScale().x * 0.5f;
    const float centre = back.x + (front.x - back.x) * along;
    // Prefer the floor nearest below the ball, then the lane nearest sideways.
    const float score = std::abs(ball.y - 0.5f - height) + 0.3f * std::abs(centre - ball.x);
    if (score < bestScore) {
      bestScore = score;
      // Aim for the centre, or stay put when already well inside the floor.
      const float margin = std::max(halfWidth - 1.0f, 0.0f);
      best = std::clamp(ball.x, centre - margin * 0.5f, centre + margin * 0.5f);
    }
  }
  return best;
}

std::optional<glm::vec3> Autopilot::Poll(float seconds) {
  if (!enabled) return std::nullopt;
  platform::Engine* engine = platform::Engine::CurrentOrNull();
  if (engine == nullptr || !GameManager::Instance || !GameManager::Instance->Ball) return std::nullopt;
  const BallController& controller = *GameManager::Instance->Ball;
  const glm::vec3 ball = controller.GetTransform().Position();

  // The drift a player sees: how far the ball moved sideways since the last look.
  float drift = 0;
  if (lastBall && seconds > 0) drift = (ball.x - lastBall->x) / seconds;
  lastBall = ball;

  std::optional<float> target;
  for (float lookAhead : {4.0f, 2.0f, 0.5f, 7.0f}) {
    target = TargetX(ball, lookAhead);
    if (target) break;
  }
  if (target) lastTarget = *target;

  // Each physics step moves the ball by tilt × speedMobile; close the gap over about ten steps
  // and lean against the drift.
  const float perStep = std::max(controller.speedMobile, 1e-3f);
  float tilt = (lastTarget - ball.x) / (perStep * 10.0f) - drift * 0.02f / perStep * 0.5f;
  tilt = std::clamp(tilt, -maxTilt, maxTilt);
  return glm::vec3(tilt, 0, -std::sqrt(std::max(0.0f, 1 - tilt * tilt)));
}

}  // namespace rollway
