#pragma once

#include <filesystem>

namespace platform {

/// A new, empty folder of the program's own under the system's temporary directory ($TMPDIR, else
/// /tmp), named after the running program (`/tmp/NAME-XXXXXX`, so a folder left by a crash says
/// whose it is), and removed with everything in it when this goes. `Path()` is empty, with an
/// error line, when none could be made.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace platform
