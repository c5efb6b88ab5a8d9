#include "app/ProcessMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif
// AddressSanitizer replaces malloc, and glibc's figures then read 0: its own allocator says instead.
#if defined(__SANITIZE_ADDRESS__)
#define ROLLWAY_SANITIZER_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ROLLWAY_SANITIZER_HEAP 1
#endif
#endif

#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>

#if defined(ROLLWAY_SANITIZER_HEAP)
// The sanitizer runtime's own count (declared here: GCC ships the runtime without its header).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace rollway {

ProcessMemory ProcessMemory::Now() {
  ProcessMemory memory;
#if defined(ROLLWAY_SANITIZER_HEAP)
  memory.heapBytes = __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
  // In use from the heap's arenas, and the large blocks mapped on their own.
  const struct mallinfo2 heap = mallinfo2();
  memory.heapBytes = heap.uordblks + heap.hblkhd;
#endif
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    std::istringstream fields(line);
    std::string key;
    std::size_t kilobytes = 0;
    if (!(fields >> key >> kilobytes)) continue;
    if (key == "RssAnon:") memory.anonymousBytes = kilobytes * 1024;
    if (key == "VmRSS:") memory.residentBytes = kilobytes * 1024;
    if (key == "VmHWM:") memory.peakBytes = kilobytes * 1024;
  }
  return memory;
}

}  // namespace rollway
