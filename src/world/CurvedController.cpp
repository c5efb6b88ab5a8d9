/*
 * Bends the world through two routines that IPlay starts together. One replaces the ranges and
 * timings in inForce stage by stage; the other draws random targets from them and glides XBend and
 * YBend there. OnFrame hands the two amounts to the bender while the game is being played.
 */
#include "world/CurvedController.h"

#include <algorithm>

#include "game/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"

namespace rollway {
namespace {
bool IsPlaying() {
  return GameManager::Instance && GameManager::Instance->state == GameManager::State::Playing;
}
}  // namespace

void CurvedController::OnFrame() {
  if (IsPlaying() && worldBender) worldBender->SetBend(XBend, YBend);
}

void CurvedController::IPlay() {
  StartRoutine(UpdateCurvedCo());
  StartRoutine(ControlCurvedCo());
}

platform::Routine CurvedController::UpdateCurvedCo() {
  for (std::size_t i = 0; i < curvedParameters.size(); ++i) {
    // Delays add up, as each stage waits only after the one before it has taken effect: delays of
    // 10 and 20 apply after about 10 and 30 seconds of waiting.
    const CurvedParameter stage = curvedParameters[i];
    while (!IsPlaying()) co_await platform::NextFrame();
    co_await platform::WaitSeconds(stage.delay);
    inForce.XBendMin = stage.XBendMin;
    inForce.XBendMax = stage.XBendMax;
    inForce.YBendMin = stage.YBendMin;
    inForce.YBendMax = stage.YBendMax;
    inForce.XYBendWait = stage.XYBendWait;
    inForce.XYTimeChanging = stage.XYTimeChanging;
  }
}

platform::Routine CurvedController::ControlCurvedCo() {
  const platform::Clock& clock = GetEngine().Time();
  co_await platform::WaitSeconds(5);
  for (;;) {
    const float newXBend = platform::Random::Range(inForce.XBendMin, inForce.XBendMax);
    const float newYBend = platform::Random::Range(inForce.YBendMin, inForce.YBendMax);
    // From what the bender shows, which is not always the working values.
    const float oldXBend = worldBender ? worldBender->XBend() : XBend;
    const float oldYBend = worldBender ? worldBender->YBend() : YBend;
    // Glides run on real time, so a pause in the middle holds the glide and then ends it early.
    const double startTime = clock.RealTime();
    double currentTime = clock.RealTime() - startTime;
    // While inForce is still all 0 the loop is skipped and the bends keep their values. The
    // duration is read again on each pass, so a new stage can lengthen or shorten a running glide.
    while (currentTime < inForce.XYTimeChanging) {
      const float t = std::clamp(static_cast<float>(currentTime / inForce.XYTimeChanging), 0.0f, 1.0f);
      // From 10 to 20 over 4 seconds, 1 second in gives t = 0.25 and a bend of 12.5.
      XBend = oldXBend + (newXBend - oldXBend) * t;
      YBend = oldYBend + (newYBend - oldYBend) * t;
      currentTime = clock.RealTime() - startTime;
      while (!IsPlaying()) co_await platform::NextFrame();
      co_await platform::NextFrame();
    }
    co_await platform::WaitSeconds(inForce.XYBendWait);
  }
}

void CurvedController::Describe(platform::ClassBuilder<CurvedController>& c) {
  c.Field("worldBender", &CurvedController::worldBender)
      .Field("XBend", &CurvedController::XBend)
      .Field("YBend", &CurvedController::YBend);
}

}  // namespace rollway
