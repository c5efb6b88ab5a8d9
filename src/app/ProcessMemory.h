#pragma once

#include <cstddef>

namespace rollway {

/// The program's memory: what it holds itself (its heap, and its resident pages that are no file's)
/// and what the system counts as resident (pages of mapped files, such as a driver's code, included).
struct ProcessMemory {
  /// Allocated and not yet freed, by the game, its libraries and the graphics driver alike.
  std::size_t heapBytes = 0;
  /// Resident pages backed by no file: the heap, the stacks, the driver's buffers.
  std::size_t anonymousBytes = 0;
  std::size_t residentBytes = 0;
  /// The most that was ever resident at once.
  std::size_t peakBytes = 0;

  /// Now; zeros where the system does not say (no /proc/self/status, no glibc heap figures).
  static ProcessMemory Now();
};

}  // namespace rollway
