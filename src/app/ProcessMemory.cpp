#include "app/ProcessMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <fstream>
#include <sstream>
#include <string>

namespace rollway {

ProcessMemory ProcessMemory::Now() {
  ProcessMemory memory;
#if defined(__GLIBC__)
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
