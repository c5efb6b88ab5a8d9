/*
 * Reads the camera's field of view once as the rest value, then moves it each frame part of the
 * way toward a target taken from the ball's speed, or toward rest when no run is being played.
 */
#include "world/SpeedFieldOfView.h"

#include <algorithm>
#include <cmath>

#include "ball/BallController.h"
#include "game/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"

namespace rollway {

void SpeedFieldOfView::OnStart() {
  if (const auto* camera = Owner().Get<platform::Camera>()) rest = camera->fieldOfView;
}

float SpeedFieldOfView::TargetFor(float speed) const {
  const float span = toSpeed - fromSpeed;
  // When the two speeds leave no range between them, this becomes a step at `toSpeed` instead of a
  // division by zero or a negative number.
  const float t =
      span > 0 ? std::clamp((speed - fromSpeed) / span, 0.0f, 1.0f) : (speed >= toSpeed ? 1.0f : 0.0f);
  // With the defaults, speed 15 is halfway and adds 4 degrees.
  return rest + widening * t * t * (3 - 2 * t);
}

void SpeedFieldOfView::OnFrame() {
  auto* camera = Owner().Get<platform::Camera>();
  if (camera == nullptr) return;
  const GameManager* game = GameManager::Instance.Get();
  const bool playing = game != nullptr && game->state == GameManager::State::Playing && game->Ball;
  const float target = playing ? TargetFor(game->Ball->speed) : rest;
  const float dt = GetEngine().Time().DeltaTime();
  // The exponential makes the easing independent of frame length and never overshoots: at response
  // 3, a frame of 0.1 seconds covers about 26% of the gap.
  const float follow = 1 - std::exp(-std::max(response, 0.0f) * dt);
  camera->fieldOfView += (target - camera->fieldOfView) * follow;
}

void SpeedFieldOfView::Describe(platform::ClassBuilder<SpeedFieldOfView>& c) {
  c.Field("widening", &SpeedFieldOfView::widening)
      .Field("fromSpeed", &SpeedFieldOfView::fromSpeed)
      .Field("toSpeed", &SpeedFieldOfView::toSpeed)
      .Field("response", &SpeedFieldOfView::response)
      .ReadOnlyField("restFieldOfView", platform::ValueKind::Float,
                     [](const SpeedFieldOfView& view) -> platform::Value { return view.rest; });
}

}  // namespace rollway
