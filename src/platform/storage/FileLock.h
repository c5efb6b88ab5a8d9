#pragma once

#include <filesystem>
#include <string>

namespace platform {

/// An advisory lock on one file, held for the life of the object: while one object holds it, no
/// other gets it, in this process or in another. The system lets go of it when the holder closes it
/// or dies (killed included), so a crash never leaves it taken.
///
/// The file is only a name for the lock: it is made when absent, never written and never removed
/// (removed while held, it would let a second holder lock a new file of the same name). The lock
/// is not a POSIX record lock, so no other code opening and closing the same file can drop it.
class FileLock {
 public:
  enum class State {
    /// This object holds the lock.
    Held,
    /// Someone else holds it.
    HeldElsewhere,
    /// The lock could not be asked for (the file could not be made or opened, or the file system
    /// keeps no locks); `Error` says why.
    Unavailable,
  };

  /// Asks for the lock once, without waiting.
  explicit FileLock(const std::filesystem::path& file);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  State GetState() const { return state_; }
  const std::string& Error() const { return error_; }

 private:
  int descriptor_ = -1;
  State state_ = State::Unavailable;
  std::string error_;
};

}  // namespace platform
