#pragma once

#include <future>
#include <vector>

#include "platform/render/CodePages.h"

namespace platform {

/// Lets go of the process's code pages (`CodePages::Release`) when asked. Finding them takes several
/// milliseconds, which a frame should not wait for: that runs on a thread of its own, and `Poll`
/// unmaps what it found on the caller's thread. A request made while one runs is served after it.
class CodeReleaser {
 public:
  CodeReleaser() = default;
  /// Waits for a search under way (and unmaps nothing).
  ~CodeReleaser();
  CodeReleaser(const CodeReleaser&) = delete;
  CodeReleaser& operator=(const CodeReleaser&) = delete;

  /// Releases at once, on this thread (after any release under way).
  void ReleaseNow();
  /// Asks for a release on a worker thread; `Poll` starts it.
  void Ask() { wanted_ = true; }
  /// Unmaps what a finished search found and starts the one asked for: call once a frame, on the
  /// thread that loads libraries.
  void Poll();

  /// What the last finished release found and gave back.
  const CodePages::Figures& Last() const { return last_; }
  /// How many releases have finished.
  int Releases() const { return releases_; }
  /// Whether a release runs or is asked for.
  bool Busy() const { return wanted_ || running_.valid(); }

 private:
  void Collect(bool wait, bool unmap);

  std::future<std::vector<CodePages::Range>> running_;
  bool wanted_ = false;
  CodePages::Figures last_;
  int releases_ = 0;
};

}  // namespace platform
