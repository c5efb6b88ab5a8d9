#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace rollway {

/// What a designer reads of many autopilot runs: where they end and why, how each difficulty wave
/// treats them, what each template costs, what the shield saves and what the diamonds buy, with the
/// charts' data beside it. Made from the runs' headless summaries alone, so it can be tested on
/// summaries written by hand.
class BalanceReport {
 public:
  /// One run's summary, as the headless run printed it (`key: value` lines).
  struct Run {
    std::uint64_t seed = 0;
    std::map<std::string, std::string> values;

    /// The summary of `output`; `Complete` says whether it holds what the report needs.
    static Run Parse(std::uint64_t seed, const std::string& output);
    bool Complete() const;
    /// The number under `key`, 0 where there is none or it does not read.
    double Number(const std::string& key) const;
    std::string Text(const std::string& key) const;
    /// How the run ended: `obstacle`, `fall` or `time`.
    std::string EndCause() const;
    /// The wave the run ended in, from 1: gate N opens wave N, and the first wave's figures hold
    /// from the start, so a run that ends before the first gate ends in wave 1.
    int Wave() const;
    /// Distance (M) and game seconds at which the ball passed each gate: where each wave began.
    std::vector<std::pair<double, double>> WaveStarts() const;
    /// Pieces the ball reached, by template.
    std::map<std::string, int> Encounters() const;
  };

  struct Settings {
    int requested = 0;  // runs asked for; the ones missing from `runs` could not be played
    double seconds = 0;
    std::uint64_t seedFrom = 1;
    int jobs = 1;
    /// What each wave sets, the first wave first (the last one holds for every wave after it).
    std::vector<std::string> waveChanges;
    /// Diamonds a continue costs.
    int continuePrice = 0;
  };

  BalanceReport(const std::vector<Run>& runs, const Settings& settings);

  /// report.md.
  const std::string& Markdown() const { return markdown_; }
  /// The charts' data, one gnuplot data file each, by file name.
  const std::map<std::string, std::string>& ChartData() const { return chartData_; }
  /// The gnuplot script that draws `distance.png`, `survival.png` and `deaths.png` into `folder`
  /// from the data files there (`quote` writes a path as a gnuplot string).
  std::string ChartScript(const std::string& folder, std::string (*quote)(const std::string&)) const;

 private:
  struct WaveFigures {
    int reached = 0;
    int ended = 0;         // by a game over in it
    bool started = false;  // some run passed its gate
    double startDistance = 0;
    double startSeconds = 0;
  };

  void WriteOverview(const std::vector<Run>& runs, const Settings& settings);
  void WriteWaves(const std::vector<Run>& runs, const Settings& settings);
  void WriteTemplates(const std::vector<Run>& runs);
  void WriteCharts(const std::vector<Run>& runs);

  std::string markdown_;
  std::map<std::string, std::string> chartData_;
  std::vector<WaveFigures> waves_;
  std::size_t runCount_ = 0;
};

}  // namespace rollway
