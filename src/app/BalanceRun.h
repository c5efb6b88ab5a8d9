#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace rollway {

/// `rollway balance`: many headless autopilot runs side by side, one program (one engine) per run
/// and as many at once as there are cores, gathered into `runs.csv`, `report.md` (see
/// `BalanceReport`) and three charts drawn by gnuplot (`survival.png`, `deaths.png`,
/// `distance.png`), all in one folder.
class BalanceRun {
 public:
  struct Options {
    int runs = 100;
    double seconds = 120;
    std::uint64_t seedFrom = 1;
    std::filesystem::path out = "balance";
    /// Runs at once; 0 means one per core.
    int jobs = 0;
  };

  /// Plays the runs and writes the report; prints its path at the end. The exit code: 0, or 1 when
  /// a run could not be played or a file could not be written (said on standard error).
  static int Play(const Options& options, const std::filesystem::path& program);
};

}  // namespace rollway
