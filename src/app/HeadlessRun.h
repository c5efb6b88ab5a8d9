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
    int diamonds = 0;      // collected in the run
    int level = 0;         // gates the ball passed (`GameManager.currentLevel`)
    int obstacleHits = 0;  // obstacles the ball met, shielded or not
    int shieldSaves = 0;   // of those, the ones the shield took
    int falls = 0;         // times the run went to `Falling`
    std::string endedBy;   // the template of the piece where the run ended, or "time"
    long frames = 0;
    double gameSeconds = 0;
    double wallSeconds = 0;
  };

  static Summary Play(GameHost& host, double seconds, bool autopilot);
  /// One `key: value` line each, in a fixed order.
  static std::string Format(const Summary& summary);
};

}  // namespace rollway
