#pragma once

#include <memory>
#include <string>

#include "platform/input/Input.h"

namespace platform {
class Renderer;
class SdlEventPump;
class Window;
}  // namespace platform

namespace rollway {

class Session;
struct CommandLine;

/// A session in a window: the devices' input, the window, its renderer and sound, and the frame
/// the window plays. The loop is its host's: the desktop's `Play` paces and sleeps between frames,
/// a browser calls `Frame` once an animation frame; `Frame` itself never waits.
class WindowRun {
 public:
  struct Options {
    bool fullScreen = false;
  };

  /// Opens the window for `session` (which must outlive it), before its first frame: the devices
  /// join the input (not in a replay, whose input is the recording's), the window, the renderer
  /// and sound on the device. Null, with `error` saying why, when the window or its renderer
  /// cannot be made.
  static std::unique_ptr<WindowRun> Open(Session& session, const Options& options, std::string& error);
  ~WindowRun();

  /// One frame of `seconds` (a replay: its recorded length, which `LastFrameSeconds` gives): the
  /// window's events, the session's frame, the full-screen key. False once the window is done
  /// with: the session ended, the window was closed, or the GL context was lost (`Failed`).
  bool Frame(float seconds);
  float LastFrameSeconds() const { return lastSeconds_; }
  /// Why the window stopped when it could not go on (the GL context was lost), else empty.
  const std::string& Failed() const { return failed_; }
  platform::Window& GetWindow() { return *window_; }

  /// The desktop's loop: opens the window and plays on the real clock (each frame the real time it
  /// took, unscaled) at the target frame rate, until the session ends or the window is closed. The
  /// exit code: 0, or 1 (with a message on standard error) when there is no window or the GL
  /// context is lost. A replay's frames are paced to their recorded lengths.
  static int Play(Session& session, const CommandLine& line);

  /// Renders off-screen with no display: frames of 1/60 s of game time until `line.at` seconds
  /// have passed, the last one drawn and written to `line.screenshot` as a PNG. The exit code: 0,
  /// or 1 with a message on standard error.
  static int Screenshot(Session& session, const CommandLine& line);

  /// Whether a window can open on a display here (never SDL's drivers that show nothing): prints
  /// "display: ok" and gives 0, or says why not on standard error and gives 1.
  static int CheckDisplay();

 private:
  explicit WindowRun(Session& session);

  Session& session_;
  std::shared_ptr<platform::Window> window_;
  platform::Renderer* renderer_ = nullptr;
  /// The window's events: part of the game's input, or, in a replay, pumped into `scratch_` (the
  /// window still closes and goes full screen, but the game reads only the recording).
  platform::SdlEventPump* pump_ = nullptr;
  std::unique_ptr<platform::SdlEventPump> replayPump_;
  platform::Input scratch_;
  float lastSeconds_ = 0;
  std::string failed_;
};

}  // namespace rollway
