#pragma once

#include <optional>

#include "platform/input/InputRecording.h"

namespace rollway {

class GameHost;
struct CommandLine;

/// The modes that draw: the window, and the off-screen screenshot. Both open at the boot scene when
/// there is one (else the playing scene); with `--start` the run begins once the playing scene has
/// had its first frame, and `--autopilot` hands the steering to the autopilot.
class WindowRun {
 public:
  WindowRun() = delete;

  /// Opens the window and plays on the real clock (each frame the real time it took, unscaled)
  /// at the target frame rate until the window is closed or the game quits. The exit code: 0, or
  /// 1 (with a message on standard error) when there is no window or the GL context is lost.
  ///
  /// With `record`, every frame's input is recorded into it. With `replay`, the session is the
  /// replay's instead: it opens where the recording did, each frame plays the recorded input for the
  /// recorded time, the run begins where it began, and the window ends once every frame has played.
  static int Play(GameHost& host, const CommandLine& line, platform::InputRecording* record = nullptr,
                  std::optional<platform::InputRecording> replay = std::nullopt);

  /// Renders off-screen with no display: frames of 1/60 s of game time until `line.at` seconds
  /// have passed, the last one drawn and written to `line.screenshot` as a PNG. The exit code: 0,
  /// or 1 with a message on standard error.
  static int Screenshot(GameHost& host, const CommandLine& line);

  /// Whether a window can open on a display here (never SDL's drivers that show nothing): prints
  /// "display: ok" and gives 0, or says why not on standard error and gives 1.
  static int CheckDisplay();
};

}  // namespace rollway
