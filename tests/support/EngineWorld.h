#pragma once

#include <cstdint>

#include "platform/core/Engine.h"
#include "platform/core/ScratchFolder.h"

namespace platform::testing {

/// A bare engine for one test of the engine layer: no game, no systems, a preferences store in a
/// temporary directory, a fixed seed and a clock the test drives. A test adds the systems and
/// builds the objects it needs.
class EngineWorld {
 public:
  explicit EngineWorld(std::uint64_t seed = 1);

  platform::Engine& Engine() { return engine_; }
  const platform::ScratchFolder& DataDirectory() const { return directory_; }

  /// Runs `frames` frames of `seconds` each.
  void Step(int frames = 1, float seconds = 1.0f / 60.0f);

 private:
  platform::ScratchFolder directory_;
  platform::Engine engine_;
};

}  // namespace platform::testing
