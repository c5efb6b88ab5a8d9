#pragma once

namespace rollway {

class Session;

/// Watches a session from outside its frames: what a mode adds to a session (a summary's
/// statistics, say) without a loop of its own. Called on the thread that advances the session.
class SessionObserver {
 public:
  virtual ~SessionObserver() = default;

  /// After each frame the session played, before it looks at whether a run began in it.
  virtual void FrameEnded(Session& session) = 0;
  /// A run began: the frame that began it has just ended (a run the session began itself, as the
  /// menu's Play does, or one a tap or a script began). Every later run (a restart) is told too.
  virtual void RunBegan(Session& session) = 0;
};

}  // namespace rollway
