/*
 * Builds a game session for one test and moves its clock by hand, clearing the process-wide
 * restart and developer flags and the captured log first, so that an earlier test's leavings do
 * not reach the new session.
 */
#include "support/TestWorld.h"

#include <stdexcept>
#include <string>

#include "game/DevMode.h"
#include "game/GlobalValue.h"
#include "platform/core/Log.h"

namespace rollway::testing {

TestWorld::TestWorld(std::uint64_t seed) {
  GlobalValue::restartAndStartGameImmediately = false;
  DevMode::enabled = false;
  platform::Log::SetEcho(false);
  platform::Log::ClearCaptured();
  Session::Options options;
  options.dataDirectory = directory_.Path();
  options.seed = seed;
  std::string error;
  session_ = Session::Create(std::move(options), error);
  if (!session_) throw std::runtime_error("the test's session could not be set up: " + error);
}

TestWorld::~TestWorld() {
  session_.reset();
  GlobalValue::restartAndStartGameImmediately = false;
}

void TestWorld::Step(int frames, float seconds) {
  for (int i = 0; i < frames; ++i) session_->Advance(seconds);
}

void TestWorld::Seconds(double seconds) {
  // The small margin in the loop keeps rounding in the summed clock from costing an extra frame.
  const double end = Engine().Time().RealTime() + seconds;
  while (Engine().Time().RealTime() + 1e-6 < end) session_->Advance(1.0f / 60.0f);
}

}  // namespace rollway::testing
