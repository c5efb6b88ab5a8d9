#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// The pages of program and library code the process has in memory. A graphics driver runs much of
/// its code only once: Mesa's software rasteriser loads all of LLVM, whose start-up alone touches
/// some 35 MiB of it, and compiling a shader runs much of the rest, which drawing never needs
/// again. Those pages stay mapped, and counted as the process's memory, until something unmaps
/// them; `Release` does, and the kernel maps back from its page cache only what runs afterwards.
class CodePages {
 public:
  /// Bytes of file-backed code in memory, and how many of them a `Release` unmapped.
  struct Figures {
    std::size_t resident = 0;
    std::size_t released = 0;
  };

  /// One mapping that can be released.
  struct Range {
    std::uintptr_t start = 0;
    std::size_t length = 0;
    std::size_t resident = 0;
    /// Its line in /proc/self/maps (addresses, access, offset, device, file number and path): what
    /// must still stand there for its pages to be unmapped.
    std::string mapping;
  };

  /// Unmaps the resident pages of every private, read-and-execute mapping of a file that holds no
  /// page of the process's own (relocated or patched code has such pages and is left alone): what
  /// those pages hold is the file's, read back on their next use. Nothing where the system does not
  /// list its mappings in /proc/self/smaps. `Find` then `Unmap`.
  static Figures Release();
  /// What is resident now, unmapping nothing.
  static Figures Measure();

  /// The mappings that can be released now. Reading them costs milliseconds (the system counts each
  /// one's pages), so it may be done on another thread.
  static std::vector<Range> Find();
  /// Unmaps the pages of the `ranges` found, of those that are still the same mapping (a library
  /// unloaded since may have left its addresses to other memory). Call it on the thread that loads
  /// and unloads libraries, so none goes between the check and the unmapping.
  static Figures Unmap(const std::vector<Range>& ranges);
  /// The mappings that can be released, read from a listing in the form of /proc/self/smaps.
  static std::vector<Range> Releasable(std::string_view smaps);
};

}  // namespace platform
