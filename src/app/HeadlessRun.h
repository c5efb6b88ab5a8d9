#pragma once

#include <optional>
#include <string>

#include "platform/input/InputRecording.h"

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

  struct Options {
    double seconds = 120;
    bool autopilot = false;
    /// When set, every frame's input is recorded into it (with the mark of the run's beginning).
    platform::InputRecording* record = nullptr;
    /// When set, the run is this replay's instead: it opens where the recording did, plays each
    /// recorded frame with its input and length, begins the run where it began, and ends at game
    /// over or when the frames run out (`seconds` and `autopilot` do not count).
    std::optional<platform::InputRecording> replay;
  };

  static Summary Play(GameHost& host, Options options);
  static Summary Play(GameHost& host, double seconds, bool autopilot) {
    Options options;
    options.seconds = seconds;
    options.autopilot = autopilot;
    return Play(host, std::move(options));
  }
  /// One `key: value` line each, in a fixed order.
  static std::string Format(const Summary& summary);
};

}  // namespace rollway
