#include "platform/core/ScratchFolder.h"

#include <errno.h>
#include <stdlib.h>

#include <cstring>
#include <string>
#include <system_error>

#include "platform/core/Log.h"

namespace platform {

ScratchFolder::ScratchFolder() {
  std::error_code error;
  std::filesystem::path parent = std::filesystem::temp_directory_path(error);
  if (error) parent = "/tmp";
  // glibc's short name of the running program: the engine names no product of its own.
  std::string pattern = (parent / (std::string(program_invocation_short_name) + "-XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) {
    Log::Error("no temporary folder could be made in " + parent.string() + ": " + std::strerror(errno));
    return;
  }
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  if (path_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace platform
