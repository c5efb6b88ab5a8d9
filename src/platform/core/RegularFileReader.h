#pragma once

#include <sys/types.h>

#include <filesystem>
#include <istream>
#include <memory>
#include <streambuf>
#include <string>

namespace platform {

/// What a file that is no regular file is, for a message: "a folder", "a FIFO", "a device", "a socket".
const char* FileKindName(mode_t mode);

/// A file read as a stream, opened only when it is a regular file (or a link to one): never a
/// folder, a FIFO nobody writes to (which would block the reader for ever), a device that never
/// ends, or a socket. The file is opened first and looked at after, so what is read is what was
/// looked at.
class RegularFileReader {
 public:
  /// Null, with `error` naming the file and what it is, when it cannot be opened or is no regular file.
  static std::unique_ptr<RegularFileReader> Open(const std::filesystem::path& file, std::string& error);
  ~RegularFileReader();
  RegularFileReader(const RegularFileReader&) = delete;
  RegularFileReader& operator=(const RegularFileReader&) = delete;

  std::istream& Stream() { return stream_; }

 private:
  class Buffer;
  RegularFileReader(int descriptor);

  std::unique_ptr<Buffer> buffer_;
  std::istream stream_;
};

}  // namespace platform
