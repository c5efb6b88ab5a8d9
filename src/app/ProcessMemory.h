#pragma once

#include <cstddef>

namespace rollway {

/// The program's memory as the system counts it (resident pages, file-backed ones included).
struct ProcessMemory {
  std::size_t residentBytes = 0;
  /// The most that was ever resident at once.
  std::size_t peakBytes = 0;

  /// Now; zeros where the system does not say (no /proc/self/status).
  static ProcessMemory Now();
};

}  // namespace rollway
