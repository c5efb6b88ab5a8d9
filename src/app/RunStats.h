#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/SessionObserver.h"
#include "platform/core/Ref.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace rollway {

class GameManager;

/// What a session's runs did, watched frame by frame from outside them: the gates passed, the
/// falls, the obstacles met, the piece where a run ended, the pieces made. It counts from the first
/// run's beginning to the session's end, so a session of several runs (a window's, replayed) sums
/// its gates, falls, hits, diamonds and seconds over all of them, and gives the last run's distance,
/// level and end, also once the player has left it for the menu. Game seconds are game time: while
/// a full-screen ad covers the game, game time stands still and the ad's seconds are counted apart
/// (`adSeconds`).
class RunStats final : public SessionObserver {
 public:
  struct Summary {
    std::string end;  // "gameover", "time" or "quit"
    int distance = 0;
    int gates = 0;
    int piecesCreated = 0;
    int piecesAliveMax = 0;
    int diamonds = 0;      // collected in the runs
    int level = 0;         // gates the ball passed (`GameManager.currentLevel`)
    int obstacleHits = 0;  // obstacles the ball met, shielded or not
    int shieldSaves = 0;   // of those, the ones the shield took
    int falls = 0;         // times a run went to `Falling`
    std::string endedBy;   // the template of the piece where the run ended, "time" or "quit"
    /// How the last run ended: "obstacle" (met without a shield), "fall" (off the path or into a
    /// falling zone), or as `end` says ("time", "quit").
    std::string endCause;
    /// Distance (M) and game seconds of the run at each gate the ball passed: where each wave
    /// after the first began.
    std::vector<std::pair<int, double>> waveStarts;
    /// Pieces the ball reached, by template name (in name order).
    std::map<std::string, int> encounters;
    long frames = 0;  // every frame of the session, the ones before the run included
    double gameSeconds = 0;
    double adSeconds = 0;  // real seconds a full-screen ad covered the game, after the run began
    double wallSeconds = 0;
  };

  /// Watches `session` from now on, until this goes.
  explicit RunStats(Session& session);
  ~RunStats() override;
  RunStats(const RunStats&) = delete;
  RunStats& operator=(const RunStats&) = delete;

  void FrameEnded(Session& session) override;
  void RunBegan(Session& session) override;

  /// The figures as the session stands now (its end, if it has ended).
  Summary Summarize() const;
  /// One `key: value` line each, in a fixed order.
  static std::string Format(const Summary& summary);

 private:
  struct PieceMarks {
    platform::Transform* piece;
    const platform::Transform* end;
    platform::Transform* gate;
  };

  void FindPieceMarks();
  void CountGates(float ballZ);
  /// What ends the run if it is ending now: the first of a fall and an unshielded hit since the
  /// run last began or was continued.
  void WatchEnding(bool unshieldedHit);

  /// The last run's own figures, as its last frame in play left them. A run left for the menu (its
  /// scene loaded again) leaves a fresh game manager at 0 behind; the summary gives these instead.
  struct LastRun {
    bool seen = false;
    int distance = 0;
    int level = 0;
    int piecesCreated = 0;
    bool over = false;  // it ended in a game over
    std::string piece;  // where the ball last was
    std::string endCause;
  };
  /// Notes the run's figures while a run is on (not at the menu).
  void KeepLastRun(const GameManager& game);
  /// The run's figures as they stand into `run`, reusing its strings' room (it is called every frame).
  void Note(LastRun& run, const GameManager& game) const;

  Session& session_;
  std::chrono::steady_clock::time_point wallStart_;
  LastRun lastRun_;
  Summary counted_;
  bool running_ = false;
  int diamondsAtStart_ = 0;
  int vibrations_ = 0;
  bool falling_ = false;
  std::string lastPiece_ = "PathStart";
  /// The piece the ball was last over, to count each piece once when the ball reaches it.
  platform::Ref<platform::GameObject> lastPieceObject_;
  std::string endCause_;
  bool overBefore_ = false;
  /// A gate counts once the ball is past its trigger. Weak references: a recycled gate's memory may
  /// hold the next gate, which must count again.
  std::vector<platform::Ref<platform::GameObject>> passed_;
  /// Each piece's end marker and gate trigger, looked up again only once the tree under the spawner
  /// has changed (its version moved).
  std::vector<PieceMarks> marks_;
  std::uint64_t marksVersion_ = ~std::uint64_t{0};
};

}  // namespace rollway
