/*
 * Makes a uniquely named folder on construction and deletes its whole tree on destruction.
 */
#include "app/ScratchFolder.h"

#include <stdlib.h>

#include <string>
#include <system_error>

namespace rollway {

ScratchFolder::ScratchFolder() {
  std::error_code error;
  std::string pattern = (std::filesystem::temp_directory_path(error) / "rollway-XXXXXX").string();
  if (error) pattern = "/tmp/rollway-XXXXXX";
  // mkdtemp fills in the X's in place, so `pattern` then holds the real name.
  if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  if (path_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace rollway
