#pragma once

#include <string>

namespace rollway {

class GameHost;

/// One run without a display: the playing scene is loaded, the run started, and frames of 1/60 s
/// of game time are played until game over or until `seconds` have passed.
class HeadlessRun {
 public:
  struct Summary {
    std::string end;  // "gameover" or "time"
    int distance = 0;
    int gates = 0;
    int piecesCreated = 0;
    int piecesAliveMax = 0;
    long frames = 0;
    double gameSeconds = 0;
    double wallSeconds = 0;
  };

  static Summary Play(GameHost& host, double seconds, bool autopilot);
  /// One `key: value` line each, in a fixed order.
  static std::string Format(const Summary& summary);
};

}  // namespace rollway
