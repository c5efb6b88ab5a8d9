/*
 * Resets the game's static flags and the captured log before the host is built, so nothing left by
 * an earlier test reaches the new game.
 */
#include "support/TestWorld.h"

#include "game/DevMode.h"
#include "game/GlobalValue.h"
#include "platform/core/Log.h"

namespace rollway::testing {

TestWorld::TestWorld(std::uint64_t seed) {
  GlobalValue::restartAndStartGameImmediately = false;
  DevMode::enabled = false;
  platform::Log::SetEcho(false);
  platform::Log::ClearCaptured();
  host_ = std::make_unique<GameHost>(GameHost::Options{directory_.Path(), seed});
}

TestWorld::~TestWorld() {
  // The host goes first, while its data directory still exists.
  host_.reset();
  GlobalValue::restartAndStartGameImmediately = false;
}

void TestWorld::Step(int frames, float seconds) {
  for (int i = 0; i < frames; ++i) Engine().Frame(seconds);
}

void TestWorld::Seconds(double seconds) {
  // The small tolerance below keeps rounding in the summed frame times from adding an extra frame.
  const double end = Engine().Time().RealTime() + seconds;
  while (Engine().Time().RealTime() + 1e-6 < end) Engine().Frame(1.0f / 60.0f);
}

}  // namespace rollway::testing
