#pragma once

#include "app/RunStats.h"
#include "app/Session.h"

namespace rollway {

/// The session without a display: frames of 1/60 s of game time (a replay: its recorded ones), as
/// fast as they go, until the session ends, watched by a `RunStats`.
class HeadlessRun {
 public:
  HeadlessRun() = delete;

  /// A headless run's session, on top of `options` (store, seed, autopilot, recording): it opens at
  /// the playing scene and begins one run as a player's begins, which it ends with at its game over
  /// or after `seconds` of game time.
  static Session::Options SessionOptions(double seconds, Session::Options options = {});

  static RunStats::Summary Play(Session& session);
};

}  // namespace rollway
