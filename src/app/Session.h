#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/input/InputRecording.h"
#include "platform/render/Antialiasing.h"

namespace platform {
class Engine;
class InputReplay;
class ScratchFolder;
}  // namespace platform

namespace rollway {

class GameHost;
class GameManager;
class SessionObserver;

/// One session of the game, the same whoever drives it: the window, the browser's page, the
/// screenshot, the headless run, the console and the tests. It holds the game (its `GameHost`),
/// opens the scene the session starts at, begins a run the one way a player does (the start
/// menu's Play: its click, the run, the HUD and the interstitial it asks for), records the input
/// or plays a recording back, and knows when the session is over. It never loops: the host calls
/// `Advance` once a frame, at the pace it keeps (a desktop loop that sleeps, the browser's animation
/// frame, a headless run as fast as it goes), and stops once `Ended` says so. What a mode adds (the
/// headless summary) watches it as a `SessionObserver`.
class Session {
 public:
  /// Where the session starts, loaded as its first frame begins.
  enum class Opening {
    Nothing,  // no scene: the caller loads one (the console, the tests)
    Boot,     // the boot scene when the game has one, else the playing scene
    Playing,
  };
  /// Why the session is over.
  enum class Ending {
    GameOver,  // the run ended and the session was to end with it
    Time,      // the run played the game seconds it was given
    Quit,      // the game quit (its exit button) or the host asked to
  };
  /// The longest frame a host may ask for, in seconds: the console's `step` goes up to it, the
  /// window holds its frames far below it, and a recording's frames must keep to it.
  static constexpr float kLongestFrame = 10;

  /// "gameover", "time", "quit": as summaries and recordings write it.
  static const char* EndingName(Ending ending);

  struct Options {
    /// The progress store's folder (a replay's session keeps its own instead).
    std::filesystem::path dataDirectory;
    std::uint64_t seed = 1;
    /// The real clock drives the frames (the window): the ad services keep time by themselves.
    bool realTime = false;
    /// The ad services raise their events on a thread of their own; false in a browser's page,
    /// which has no threads (see `GameHost::Options`).
    bool adThread = true;
    Opening opening = Opening::Nothing;
    /// Begin a run, as the menu's Play does, once the game manager has been through one whole
    /// frame (however long the boot scene takes to get there).
    bool beginRun = false;
    /// The autopilot steers (never in a replay, whose input is the recording's).
    bool autopilot = false;
    /// The session ends with the first run's game over.
    bool endAtGameOver = false;
    /// The session ends once the run has played this many game seconds.
    double seconds = std::numeric_limits<double>::infinity();
    /// Settings of the simulated ad services, already checked (`AdSimulationSettings::Apply`).
    std::string adSettings;
    /// Every setting back to its default, on the disk, before anything plays; progress is kept.
    bool resetSettings = false;
    std::optional<platform::Antialiasing> antialias;
    /// Record every frame's input, with the progress the session starts from (`Recording`).
    bool record = false;
    /// Play this recording back instead (a `ReplayFile`, already read): the session opens where it
    /// did, from the progress it started with, in a store of its own that neither reads nor changes
    /// the player's; each frame plays a recorded frame's input for its recorded length, the run
    /// begins where it began, and the session ends when the frames run out, as the recorded one
    /// ended. `seed`, `dataDirectory`, `opening`, `beginRun`, `autopilot` and the ends are the
    /// recording's.
    std::optional<platform::InputRecording> replay;
  };

  /// The session, set up and not yet opened. Null, with `error` saying why, when its store cannot be
  /// set up (no temporary folder for a replay's store, settings that cannot be reset).
  static std::unique_ptr<Session> Create(Options options, std::string& error);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  GameHost& Host() { return *host_; }
  platform::Engine& GetEngine();
  const platform::Engine& GetEngine() const;
  /// Whether the input is a recording's (a host then feeds the game none of its devices').
  bool Replaying() const { return replay_ != nullptr; }

  /// Plays one frame: the opening scene first, on the first call; a replay's next frame (whose
  /// recorded length replaces `seconds`); then what the session does between frames (begins the
  /// run when it is due, tells the observers, looks at whether the session is over). Never blocks.
  /// Gives the length the frame played. A host stops calling it once `Ended`; a call after that
  /// still plays a frame (with no input, past a replay's end).
  float Advance(float seconds);
  /// Why the session is over, or nothing while it goes on.
  std::optional<Ending> Ended() const { return ending_; }
  /// Ends the session (the window closed, the console's quit).
  void Quit();

  /// Whether a run has begun in this session, and the game time it began at (the first one's).
  bool RunHasBegun() const { return runBegan_; }
  double RunBeganAt() const { return runBeganAt_; }
  /// Frames played so far.
  long Frames() const { return frames_; }

  /// Added observers are told of every later frame and run; each must outlive the session or be
  /// removed first.
  void AddObserver(SessionObserver& observer);
  void RemoveObserver(SessionObserver& observer);

  /// The recording made so far (with `Options::record`), else null.
  const platform::InputRecording* Recording() const { return recording_.get(); }
  /// Writes the recording, with how the session ended, to `file`. False, with `error` saying why,
  /// when it cannot be written or nothing was recorded.
  bool SaveRecording(const std::filesystem::path& file, std::string& error);

 private:
  explicit Session(Options options);
  void Open();
  void BeginRun();
  void WatchForRun();
  void LookForEnd();

  Options options_;
  /// Declared before the host, so the replay's store outlives the game that has it open.
  std::unique_ptr<platform::ScratchFolder> replayStore_;
  std::unique_ptr<GameHost> host_;
  std::unique_ptr<platform::InputRecording> recording_;
  platform::InputReplay* replay_ = nullptr;
  std::optional<Ending> replayEnding_;
  std::vector<SessionObserver*> observers_;
  bool opened_ = false;
  bool beginPending_ = false;
  bool runBegan_ = false;
  double runBeganAt_ = 0;
  long frames_ = 0;
  std::optional<Ending> ending_;
  /// The game manager and its state as the last frame left them: a run begins when a game manager
  /// leaves the menu, or a new one (a reloaded scene) is already past it.
  platform::Ref<GameManager> watched_;
  bool watchedInMenu_ = true;
};

}  // namespace rollway
