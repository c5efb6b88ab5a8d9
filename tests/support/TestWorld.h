#pragma once

#include <cstdint>
#include <memory>

#include "app/GameHost.h"
#include "app/Session.h"
#include "platform/core/ScratchFolder.h"

namespace rollway::testing {

/// A fresh game for one test, driven as every mode drives it, through a `Session` that opens no
/// scene: the engine with its headless backends, every scene registered, a preferences store in a
/// temporary directory, a fixed seed and a clock the test drives. Process-wide game state (the
/// restart flag, captured log lines) is reset on construction.
class TestWorld {
 public:
  explicit TestWorld(std::uint64_t seed = 1);
  ~TestWorld();

  platform::Engine& Engine() { return session_->GetEngine(); }
  Session& GetSession() { return *session_; }
  const platform::ScratchFolder& DataDirectory() const { return directory_; }

  /// Runs `frames` frames of `seconds` each.
  void Step(int frames = 1, float seconds = 1.0f / 60.0f);
  /// Frames of 1/60 s until `seconds` of real time have passed.
  void Seconds(double seconds);

 private:
  platform::ScratchFolder directory_;
  std::unique_ptr<Session> session_;
};

}  // namespace rollway::testing
