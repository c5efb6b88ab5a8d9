#pragma once

#include <future>
#include <vector>

#include "platform/render/CodePages.h"

namespace platform {

/// Lets go of the process's code pages (`CodePages::Release`) when asked. Finding them takes several
/// milliseconds, which a frame should not wait for: that runs on a thread of its own, and `Poll`
/// unmaps what it found on the caller's thread. A request made while one runs is served after it.
///
/// Unmapping costs the frame that does it, and the next one, which reads back from the file the code
/// it runs every frame. So a request served by `Poll` unmaps only when the code in memory has grown
/// by at least `worthReleasing` over what the program kept running after the last unmapping (a
/// shader compiled in the meantime brings back tens of MiB of the compiler; a texture uploaded
/// brings back next to nothing); otherwise it only notes what is in use.
class CodeReleaser {
 public:
  static constexpr std::size_t kWorthReleasing = 8u << 20;

  explicit CodeReleaser(std::size_t worthReleasing = kWorthReleasing) : worthReleasing_(worthReleasing) {}
  /// Waits for a search under way (and unmaps nothing).
  ~CodeReleaser();
  CodeReleaser(const CodeReleaser&) = delete;
  CodeReleaser& operator=(const CodeReleaser&) = delete;

  /// Releases at once, on this thread (after any release under way), however little there is.
  void ReleaseNow();
  /// Asks for a release on a worker thread; `Poll` starts it.
  void Ask() { wanted_ = true; }
  /// Unmaps what a finished search found and starts the one asked for: call once a frame, on the
  /// thread that loads libraries.
  void Poll();

  /// What the last finished release found and gave back (nothing when it was not worth it).
  const CodePages::Figures& Last() const { return last_; }
  /// How many releases have finished, whether or not they unmapped.
  int Releases() const { return releases_; }
  /// Whether a release runs or is asked for.
  bool Busy() const { return wanted_ || running_.valid(); }

 private:
  void Collect(bool wait, bool unmap);

  std::future<std::vector<CodePages::Range>> running_;
  std::size_t worthReleasing_;
  // Code found in memory by the last release that unmapped nothing: what the program keeps running.
  std::size_t inUse_ = 0;
  bool wanted_ = false;
  CodePages::Figures last_;
  int releases_ = 0;
};

}  // namespace platform
