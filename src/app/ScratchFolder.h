#pragma once

#include <filesystem>

namespace rollway {

/// A new, empty folder under the system's temporary directory ($TMPDIR, else /tmp), removed with
/// everything in it when this goes. `Path()` is empty when none could be made.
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

}  // namespace rollway
