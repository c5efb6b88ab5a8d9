/*
 * Opens a path, checks through the open descriptor that it is a regular file, and serves its bytes
 * as an input stream. `Open` passes the descriptor to the private constructor, which gives it to a
 * `Buffer`; from then on the `Buffer` owns it and closes it when the reader goes. Until that
 * hand-over, `Open` has to close it itself on a refusal.
 */
#include "platform/core/RegularFileReader.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace platform {

const char* FileKindName(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

/// Reads the descriptor in blocks of 64 KiB.
class RegularFileReader::Buffer final : public std::streambuf {
 public:
  explicit Buffer(int descriptor) : descriptor_(descriptor) {}
  ~Buffer() override { ::close(descriptor_); }

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    ssize_t got = 0;
    // A signal can interrupt the read before any byte arrives; without the retry that would look
    // like the end of the file.
    do {
      got = ::read(descriptor_, block_.data(), block_.size());
    } while (got < 0 && errno == EINTR);
    if (got <= 0) return traits_type::eof();
    // Only the bytes received become readable: after a read of 100, the next call here comes once
    // those 100 are consumed.
    setg(block_.data(), block_.data(), block_.data() + got);
    return traits_type::to_int_type(*gptr());
  }

 private:
  int descriptor_;
  std::array<char, 1 << 16> block_{};
};

// `buffer_` is declared before `stream_`, so it exists when the stream takes its pointer and is
// destroyed after the stream.
RegularFileReader::RegularFileReader(int descriptor)
    : buffer_(std::make_unique<Buffer>(descriptor)), stream_(buffer_.get()) {}

// Defined here because destroying `buffer_` needs the complete `Buffer`, which the header only
// declares.
RegularFileReader::~RegularFileReader() = default;

std::unique_ptr<RegularFileReader> RegularFileReader::Open(const std::filesystem::path& file,
                                                           std::string& error) {
  // Not blocking: opening a FIFO for reading would wait for a writer that may never come.
  const int descriptor = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) {
    error = fmt::format("cannot read {}: {}", file.string(), std::strerror(errno));
    return nullptr;
  }
  struct stat found {};
  if (::fstat(descriptor, &found) != 0 || !S_ISREG(found.st_mode)) {
    error = fmt::format("cannot read {}: it is {}", file.string(), FileKindName(found.st_mode));
    ::close(descriptor);
    return nullptr;
  }
  // A regular file's reads never block anyway; the flag goes so that none ever reads short.
  ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  return std::unique_ptr<RegularFileReader>(new RegularFileReader(descriptor));
}

}  // namespace platform
