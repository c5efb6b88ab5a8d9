/*
 * Quiets and empties the process-wide log and seeds the shared random generator, then gives the
 * engine a preferences store inside the temporary directory; frames run only through Step.
 */
#include "support/EngineWorld.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/storage/Preferences.h"

namespace platform::testing {

EngineWorld::EngineWorld(std::uint64_t seed) {
  platform::Log::SetEcho(false);
  platform::Log::ClearCaptured();
  platform::Random::Seed(seed);
  engine_.SetPreferences(platform::Preferences::Open(directory_.Path() / "store.db"));
}

void EngineWorld::Step(int frames, float seconds) {
  for (int i = 0; i < frames; ++i) engine_.Frame(seconds);
}

}  // namespace platform::testing
