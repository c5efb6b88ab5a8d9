#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/Session.h"
#include "platform/input/InputRecording.h"

namespace platform {
class Engine;
class Input;
class Preferences;
}  // namespace platform

namespace rollway {

/// The game's replays: an input recording (every frame's input) with what this program needs to
/// play it again: the version that recorded it, the form of the replay, the seed, the scene it
/// opened at, a mark on the frame after which the session began the run, and how the session
/// ended. A replay plays back only in the version that recorded it, and only in its own form.
class ReplayFile {
 public:
  ReplayFile() = delete;

  /// Mark on a frame: the session began the run (the start menu's Play) right after it.
  static constexpr std::uint32_t kRunBegan = 1;
  /// Where a recorded session opened: the boot scene (the window) or the playing scene (headless).
  static constexpr const char* kOpensAtBoot = "boot";
  static constexpr const char* kOpensAtPlaying = "playing";
  /// The form of the replay: what its frames and marks mean. Form 2: a run begins through the start
  /// menu's Play (its click and its interstitial included), and the recording says how it ended.
  /// Recordings without it began their runs otherwise and would play a different run.
  static constexpr const char* kForm = "2";

  /// An empty recording for a session of this build with `seed`, opening at `opening`.
  static platform::InputRecording Begin(std::uint64_t seed, const char* opening);
  /// The replay in `file`, for this build. Nothing, with `error` saying why, when it cannot be read,
  /// is damaged or cut short, or was recorded by another version.
  static std::optional<platform::InputRecording> Load(const std::filesystem::path& file, std::string& error);
  static std::uint64_t Seed(const platform::InputRecording& replay);
  /// Keeps the store's values in the recording, so the replay starts from the same progress.
  static void KeepStore(const platform::Preferences& store, platform::InputRecording& recording);
  /// Writes the kept values into `store` (a fresh one: the replay's own).
  static void RestoreStore(const platform::InputRecording& replay, platform::Preferences& store);
  static bool OpensAtBoot(const platform::InputRecording& replay);
  /// How the recorded session ended (checked by Load).
  static Session::Ending Ends(const platform::InputRecording& replay);
  static void SetEnds(platform::InputRecording& recording, Session::Ending ending);

  /// From now on each frame's input, with the frame's length, goes into `recording` (null: none
  /// does); `input.SetFrameObserver({})` stops it.
  static void RecordFrames(platform::Input& input, const platform::Engine& engine,
                           platform::InputRecording* recording);
  /// Marks the last recorded frame (if any) as the one after which the run began.
  static void MarkRunBegan(platform::InputRecording* recording);
};

}  // namespace rollway
