/*
 * Reads resident and peak memory from Linux's process status file, converting kilobytes to bytes.
 */
#include "app/ProcessMemory.h"

#include <fstream>
#include <sstream>
#include <string>

namespace rollway {

ProcessMemory ProcessMemory::Now() {
  ProcessMemory memory;
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    std::istringstream fields(line);
    std::string key;
    std::size_t kilobytes = 0;
    // Skips lines whose second field is not a number, such as the process name.
    if (!(fields >> key >> kilobytes)) continue;
    if (key == "VmRSS:") memory.residentBytes = kilobytes * 1024;
    if (key == "VmHWM:") memory.peakBytes = kilobytes * 1024;
  }
  return memory;
}

}  // namespace rollway
