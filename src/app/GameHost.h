#pragma once

#include <cstdint>
#include <filesystem>

#include "platform/core/Engine.h"

namespace rollway {

/// The game set up on an engine: the random source seeded, the preferences store opened in the data
/// directory, and every scene registered. Every mode (console, headless run, window) starts here,
/// and so do the tests.
class GameHost {
 public:
  struct Options {
    std::filesystem::path dataDirectory;
    std::uint64_t seed = 1;
  };

  explicit GameHost(const Options& options);

  platform::Engine& GetEngine() { return engine_; }

 private:
  platform::Engine engine_;
};

}  // namespace rollway
