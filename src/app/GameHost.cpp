#include "app/GameHost.h"

#include "platform/core/Random.h"
#include "platform/storage/Preferences.h"
#include "scenes/Scenes.h"

namespace rollway {

GameHost::GameHost(const Options& options) {
  platform::Random::Seed(options.seed);
  engine_.SetPreferences(platform::Preferences::Open(options.dataDirectory / platform::Preferences::kFileName));
  RegisterScenes(engine_);
}

}  // namespace rollway
