#include "platform/render/Image.h"

#include <fmt/format.h>

#include <cassert>
#include <system_error>

#include "platform/core/RegularFileReader.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO  // written through our own file handling, so errors can be reported
#include <fcntl.h>
#include <stb/stb_image_write.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <optional>

namespace platform {
namespace {

namespace fs = std::filesystem;

std::string Why(int error) { return std::generic_category().message(error); }

/// Renames `from` to `to`; with `noReplace`, only if `to` does not exist. Where the C library has no
/// renameat2 (the browser's), the absence is checked just before the rename: a file appearing in
/// between would be replaced, which nothing else writing the same folder can cause there.
int RenameInto(const char* from, const char* to, bool noReplace) {
#if defined(RENAME_NOREPLACE)
  return renameat2(AT_FDCWD, from, AT_FDCWD, to, noReplace ? RENAME_NOREPLACE : 0);
#else
  struct stat there {};
  if (noReplace && lstat(to, &there) == 0) {
    errno = EEXIST;
    return -1;
  }
  return rename(from, to);
#endif
}

/// Where a picture for `file` goes: `file` itself when it is a regular file or is missing in an
/// existing folder, the regular file a link names when it is a link. Anything else is refused: a
/// FIFO, a device or a folder must never be replaced by (or fed) a picture.
std::optional<fs::path> PictureTarget(const fs::path& file, std::string& why, struct stat& found,
                                      bool& exists) {
  exists = false;
  if (file.empty()) {
    why = "no file named";
    return std::nullopt;
  }
  if (lstat(file.c_str(), &found) != 0) {
    if (errno != ENOENT) {
      why = Why(errno);
      return std::nullopt;
    }
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    struct stat folderStat {};
    if (stat(folder.c_str(), &folderStat) != 0 || !S_ISDIR(folderStat.st_mode)) {
      why = fmt::format("there is no folder {}", folder.string());
      return std::nullopt;
    }
    return file;
  }
  fs::path target = file;
  if (S_ISLNK(found.st_mode)) {
    std::error_code error;
    target = fs::canonical(file, error);
    if (error || lstat(target.c_str(), &found) != 0) {
      why = "it is a link to nothing";
      return std::nullopt;
    }
    if (!S_ISREG(found.st_mode)) {
      why = fmt::format("it is a link to {}", FileKindName(found.st_mode));
      return std::nullopt;
    }
  } else if (!S_ISREG(found.st_mode)) {
    why = fmt::format("it is {}", FileKindName(found.st_mode));
    return std::nullopt;
  }
  exists = true;
  return target;
}

/// A new file beside `target`, made exclusively (never an existing file, FIFO or link), with the
/// permissions the target has, or the usual ones for a new file.
int CreateBeside(const fs::path& target, const struct stat* keepMode, fs::path& made) {
  static std::atomic<unsigned> counter{0};
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  for (int attempt = 0; attempt < 100; ++attempt) {
    made = folder / fmt::format(".{}.{}-{}.partial", target.filename().string(), getpid(), counter++);
    const int fd = open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
      if (keepMode != nullptr) (void)fchmod(fd, keepMode->st_mode & 07777);
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

bool WriteAll(int fd, const std::vector<unsigned char>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

bool Image::CheckTarget(const std::filesystem::path& file, std::string& error) {
  std::string why;
  struct stat found {};
  bool exists = false;
  if (!PictureTarget(file, why, found, exists)) {
    error = fmt::format("cannot write {}: {}", file.string(), why);
    return false;
  }
  return true;
}

glm::u8vec4 Image::Pixel(int x, int y) const {
  assert(x >= 0 && x < width && y >= 0 && y < height);
  const std::size_t at =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}

bool Image::SavePng(const std::filesystem::path& file, std::string& error) const {
  if (Empty() || rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    error = "there is no picture to write";
    return false;
  }
  std::vector<unsigned char> png;
  auto append = [](void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    const auto* bytes = static_cast<const unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size);
  };
  if (stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4) == 0) {
    error = "the picture could not be encoded as PNG";
    return false;
  }

  // Written beside the target and renamed over it, so a failed write never leaves half a file.
  std::string why;
  struct stat found {};
  bool exists = false;
  const std::optional<fs::path> target = PictureTarget(file, why, found, exists);
  if (!target) {
    error = fmt::format("cannot write {}: {}", file.string(), why);
    return false;
  }
  fs::path partial;
  const int fd = CreateBeside(*target, exists ? &found : nullptr, partial);
  if (fd < 0) {
    error = fmt::format("cannot write {}: {}", file.string(), Why(errno));
    return false;
  }
  const bool written = WriteAll(fd, png);
  int failure = written ? 0 : errno;
  if (close(fd) != 0 && failure == 0) failure = errno;
  if (failure == 0) {
    // A file that was missing must still be missing: whatever appeared there meanwhile is kept.
    if (RenameInto(partial.c_str(), target->c_str(), !exists) != 0) failure = errno;
  }
  if (failure != 0) {
    error = fmt::format("cannot write {}: {}", file.string(), Why(failure));
    unlink(partial.c_str());
    return false;
  }
  return true;
}

}  // namespace platform
