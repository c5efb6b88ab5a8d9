/*
 * Plays a batch of headless games as separate child processes and boils their printed summaries
 * down to a table, a report and two charts. BalanceRun::Play hands run numbers to worker threads;
 * each worker has Capture start the program and collect its output, and Parse turns that text into
 * a Row. Once the threads are joined, one thread filters the rows, computes quartiles and shares,
 * and writes the files. The data files and the script must be written before gnuplot starts, since
 * it reads them. A failed run does not stop the others but makes the exit code 1.
 */
#include "app/BalanceRun.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/core/NumberText.h"

// POSIX leaves this declaration to the program. Capture passes it on, so a child sees the same
// environment variables as this process.
extern char** environ;

namespace rollway {
namespace {

/// One run's summary, as the headless run printed it.
struct Row {
  std::uint64_t seed = 0;
  std::map<std::string, std::string> values;
  // Stays false for a run that failed or printed no usable summary; Play leaves such rows out of
  // every figure.
  bool ok = false;

  // A missing key counts as 0, so a run without a "diamonds" line simply adds nothing to the sums.
  double Number(const std::string& key) const {
    const auto found = values.find(key);
    if (found == values.end()) return 0;
    return platform::ParseNumber<double>(found->second).value;  // 0 for what does not read
  }
  std::string Text(const std::string& key) const {
    const auto found = values.find(key);
    return found == values.end() ? "" : found->second;
  }
};

/// Runs the program with these arguments (no shell: the arguments reach it as they are) and gives
/// what it wrote on standard output, or nothing when it could not be started or failed.
std::optional<std::string> Capture(const std::vector<std::string>& arguments) {
  // The child writes into pipeEnds[1] and this process reads from pipeEnds[0].
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child carries out these actions in the order they are added, so the write end has to be
  // copied onto standard output before it is closed.
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
  // The runs' log lines would drown the progress: they go nowhere.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // The pointers lead into the strings of `arguments`, which outlive the call. The list must hold
  // at least the program name, and the null at its end marks where it stops.
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  // Looks the name up in PATH when it holds no slash, which is how plain "gnuplot" is found. It
  // returns an error number, with 0 for success.
  const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must give up its own copy of the write end, or the read loop below would never see
  // the end of the output.
  close(pipeEnds[1]);
  if (spawned != 0) {
    close(pipeEnds[0]);
    return std::nullopt;
  }
  std::string output;
  char buffer[4096];
  // Reads to the end before waiting for the child: a child with more output than the pipe holds
  // would block in its write and never exit. A read interrupted by a signal is tried again.
  for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
    if (got < 0) {
      if (errno == EINTR) continue;
      break;
    }
    output.append(buffer, static_cast<std::size_t>(got));
  }
  close(pipeEnds[0]);
  int status = 0;
  // Collects the exit status, which also keeps the finished child from staying behind as a zombie.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // Death by a signal counts as failure just like a nonzero exit code, and the output gathered so
  // far is dropped.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return output;
}

// Splits each line at its first ": ", so "distance: 812" is stored as "distance" with the value
// "812". Lines without that separator are skipped, a repeated key keeps its last value, and a last
// line without a line break is still read.
Row Parse(std::uint64_t seed, const std::string& output) {
  Row row;
  row.seed = seed;
  std::size_t at = 0;
  while (at < output.size()) {
    std::size_t end = output.find('\n', at);
    if (end == std::string::npos) end = output.size();
    const std::string line = output.substr(at, end - at);
    const std::size_t colon = line.find(": ");
    if (colon != std::string::npos) row.values[line.substr(0, colon)] = line.substr(colon + 2);
    at = end + 1;
  }
  // Only the presence of the two keys is tested, not that their values read as numbers.
  row.ok = row.values.contains("distance") && row.values.contains("level");
  return row;
}

/// The value at fraction `q` of the sorted values, between neighbours.
double Quantile(std::vector<double> values, double q) {
  // Works on its own copy, so sorting leaves the caller's order alone. For 10, 20, 30, 40 and q =
  // 0.25 the position is 0.75, which gives 10 + 10 * 0.75 = 17.5. With one value, low and high are
  // both 0.
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const double position = q * static_cast<double>(values.size() - 1);
  const auto low = static_cast<std::size_t>(position);
  const std::size_t high = std::min(low + 1, values.size() - 1);
  return values[low] + (values[high] - values[low]) * (position - static_cast<double>(low));
}

/// A path inside a gnuplot single-quoted string, where a quote is written twice.
std::string GnuplotQuoted(const std::filesystem::path& path) {
  // A folder named it's comes out as 'it''s'.
  std::string quoted = "'";
  for (char c : path.string()) quoted += c == '\'' ? std::string("''") : std::string(1, c);
  return quoted + "'";
}

bool WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  // Closing flushes the buffer, so a write that fails only then, as on a full disk, is still
  // caught by the test below.
  file.close();
  if (!file) {
    std::fprintf(stderr, "rollway balance: cannot write %s\n", path.string().c_str());
    return false;
  }
  return true;
}

// Quotes a field only when it holds a comma, a quote or a line break, and doubles the quotes
// inside: a,"b" becomes "a,""b""".
std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

}  // namespace

int BalanceRun::Play(const Options& options, const std::filesystem::path& program) {
  // The absolute path goes into the gnuplot script too, so the script can be run again from
  // another directory.
  const std::filesystem::path out = std::filesystem::absolute(options.out);
  // A line break would cut a quoted path in the gnuplot script in two, and GnuplotQuoted handles
  // only quotes.
  if (out.string().find_first_of("\n\r") != std::string::npos) {
    std::fputs("rollway balance: --out must not hold a line break\n", stderr);
    return 2;
  }
  std::error_code failed;
  std::filesystem::create_directories(out / "data", failed);
  if (failed) {
    std::fprintf(stderr, "rollway balance: cannot make %s: %s\n", out.string().c_str(),
                 failed.message().c_str());
    return 1;
  }

  // hardware_concurrency may answer 0 when the count is unknown; at least one worker is needed.
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  // Never more workers than runs: 8 cores and 3 runs give 3. The inner max keeps the upper bound
  // from falling below the lower one, which clamp does not allow.
  const int jobs = std::clamp(options.jobs > 0 ? options.jobs : cores, 1, std::max(options.runs, 1));
  std::vector<Row> rows(static_cast<std::size_t>(options.runs));
  std::atomic<int> next{0};
  std::atomic<int> done{0};
  std::mutex progress;
  auto worker = [&] {
    // fetch_add gives each index to exactly one worker, and a worker writes only to the row of its
    // index, so `rows` needs no lock. A quick worker takes more runs than a slow one.
    for (int i; (i = next.fetch_add(1)) < options.runs;) {
      const std::uint64_t seed = options.seedFrom + static_cast<std::uint64_t>(i);
      // Each seed gets its own data folder, so runs playing at the same time do not share saved
      // progress. It is removed as soon as the run ends.
      const std::filesystem::path data = out / "data" / std::to_string(seed);
      const auto output = Capture({program.string(), "--headless", "--autopilot", "--seconds",
                                   fmt::format("{}", options.seconds), "--seed", std::to_string(seed),
                                   "--data-dir", data.string()});
      rows[static_cast<std::size_t>(i)] = output ? Parse(seed, *output) : Row{seed, {}, false};
      std::error_code ignored;
      std::filesystem::remove_all(data, ignored);
      // Each worker gets a different count here, so each tenth run is reported once.
      const int finished = ++done;
      if (finished % 10 == 0 || finished == options.runs) {
        std::lock_guard<std::mutex> lock(progress);
        std::fprintf(stderr, "rollway balance: %d of %d runs played\n", finished, options.runs);
      }
    }
  };
  std::vector<std::thread> threads;
  for (int j = 0; j < jobs; ++j) threads.emplace_back(worker);
  // The rows may be read only after every worker has ended.
  for (std::thread& thread : threads) thread.join();
  std::filesystem::remove_all(out / "data", failed);

  // Kept in seed order whatever order the runs finished in, because the rows are placed by index.
  std::vector<Row> played;
  for (const Row& row : rows) {
    if (row.ok) played.push_back(row);
  }
  const int missing = options.runs - static_cast<int>(played.size());

  // runs.csv: one row per run.
  const char* columns[] = {"end",           "distance",     "level", "gates",    "diamonds",
                           "obstacle-hits", "shield-saves", "falls", "ended-by", "game-seconds"};
  std::string csv = "seed";
  for (const char* column : columns) csv += fmt::format(",{}", column);
  csv += '\n';
  for (const Row& row : played) {
    csv += std::to_string(row.seed);
    for (const char* column : columns) csv += fmt::format(",{}", CsvField(row.Text(column)));
    csv += '\n';
  }

  std::vector<double> distances, levels, diamondRates;
  double diamonds = 0, minutes = 0;
  std::map<std::string, int> endings;
  int maxLevel = 0;
  for (const Row& row : played) {
    distances.push_back(row.Number("distance"));
    levels.push_back(row.Number("level"));
    maxLevel = std::max(maxLevel, static_cast<int>(row.Number("level")));
    const double runMinutes = row.Number("game-seconds") / 60;
    diamonds += row.Number("diamonds");
    minutes += runMinutes;
    // A run without game time has no rate and would divide by zero. 30 diamonds in 90 seconds are
    // 1.5 minutes, so 20 per minute.
    if (runMinutes > 0) diamondRates.push_back(row.Number("diamonds") / runMinutes);
    ++endings[row.Text("ended-by")];
  }
  // At least 1, so that the shares below come out as 0 % rather than a division by zero when no
  // run was played.
  const double count = std::max<double>(1, static_cast<double>(played.size()));
  const auto endedInFirstWave =
      std::count_if(levels.begin(), levels.end(), [](double level) { return level <= 1; });

  std::string report =
      fmt::format("# Balance: {} autopilot runs of up to {} s\n\n", played.size(), options.seconds);
  report += fmt::format("Seeds {} to {}; one run per program, {} at once.", options.seedFrom,
                        options.seedFrom + static_cast<std::uint64_t>(options.runs) - 1, jobs);
  if (missing > 0) report += fmt::format(" {} runs could not be played and are left out.", missing);
  report += "\n\n| | lower quartile | median | upper quartile |\n|---|---|---|---|\n";
  report += fmt::format("| distance (M) | {:.0f} | {:.0f} | {:.0f} |\n", Quantile(distances, 0.25),
                        Quantile(distances, 0.5), Quantile(distances, 0.75));
  report += fmt::format("| level reached | {:.1f} | {:.1f} | {:.1f} |\n", Quantile(levels, 0.25),
                        Quantile(levels, 0.5), Quantile(levels, 0.75));
  report +=
      fmt::format("| diamonds per minute | {:.1f} | {:.1f} | {:.1f} |\n\n", Quantile(diamondRates, 0.25),
                  Quantile(diamondRates, 0.5), Quantile(diamondRates, 0.75));
  // This rate divides all diamonds by all minutes, so long runs weigh more, while in the quartiles
  // above each run counts once.
  report += fmt::format(
      "Diamonds per minute over all runs: {:.1f}. Runs that end in the first wave: {} ({:.0f} %). "
      "The median run reaches wave {:.0f}.\n\n",
      minutes > 0 ? diamonds / minutes : 0.0, endedInFirstWave,
      100.0 * static_cast<double>(endedInFirstWave) / count, Quantile(levels, 0.5));
  report += "## Where runs end\n\n| piece | runs | share |\n|---|---|---|\n";
  std::vector<std::pair<std::string, int>> byCount(endings.begin(), endings.end());
  // The map delivers the endings sorted by name, and the stable sort keeps that order among equal
  // counts.
  std::stable_sort(byCount.begin(), byCount.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  for (const auto& [piece, runs] : byCount) {
    report += fmt::format("| {} | {} | {:.0f} % |\n", piece, runs, 100.0 * runs / count);
  }
  report += "\n## Runs still alive per wave\n\n| wave | runs | share |\n|---|---|---|\n";
  std::string waves;
  // Counts the runs that reached at least this wave: levels 1, 3, 3 give 3, 2, 2. Wave 1 gets a
  // line even when no run was played, so the table and its data file are not empty.
  for (int wave = 1; wave <= std::max(maxLevel, 1); ++wave) {
    const auto alive =
        std::count_if(levels.begin(), levels.end(), [wave](double level) { return level >= wave; });
    report +=
        fmt::format("| {} | {} | {:.0f} % |\n", wave, alive, 100.0 * static_cast<double>(alive) / count);
    waves += fmt::format("{} {}\n", wave, alive);
  }
  report += "\n![distance](distance.png)\n\n![waves](waves.png)\n";

  // The distance histogram in twenty bins over the range reached.
  const double longest =
      distances.empty() ? 1 : std::max(1.0, *std::max_element(distances.begin(), distances.end()));
  const double binWidth = std::max(1.0, std::ceil(longest / 20));
  // One bin more than twenty, because the longest run can land exactly on the upper edge: 2000
  // with a width of 100 gives index 20.
  std::vector<int> bins(21, 0);
  for (double distance : distances)
    ++bins[std::min<std::size_t>(20, static_cast<std::size_t>(distance / binWidth))];
  std::string histogram;
  for (std::size_t i = 0; i < bins.size(); ++i) {
    // The first column is the middle of the bin, where gnuplot centres the box: 50 for the first
    // bin of width 100.
    histogram += fmt::format("{} {}\n", (static_cast<double>(i) + 0.5) * binWidth, bins[i]);
  }

  // Stops at the first file that cannot be written; the script and gnuplot are then skipped as
  // well.
  bool written = WriteFile(out / "runs.csv", csv) && WriteFile(out / "report.md", report) &&
                 WriteFile(out / "distance.dat", histogram) && WriteFile(out / "waves.dat", waves);
  // The arguments follow the order of the placeholders. Boxes take 0.9 of a bin, which leaves a
  // gap between neighbours.
  const std::string script = fmt::format(
      "set terminal png size 900,520\n"
      "set style fill solid 0.8 border -1\nset grid ytics\nset key off\nset yrange [0:*]\n"
      "set output {}\nset title 'Distance reached ({} runs)'\nset xlabel 'distance (M)'\nset ylabel 'runs'\n"
      "set xrange [0:*]\n"
      "set boxwidth {} absolute\nplot {} using 1:2 with boxes lc rgb '#3a7bd5'\n"
      "set output {}\nset title 'Runs still alive per wave'\nset xlabel 'wave'\nset ylabel 'runs'\n"
      "set xrange [0.4:*]\nset xtics 1\nset boxwidth 0.7 relative\nplot {} using 1:2 with boxes lc rgb "
      "'#f08c28'\n",
      GnuplotQuoted(out / "distance.png"), played.size(), binWidth * 0.9, GnuplotQuoted(out / "distance.dat"),
      GnuplotQuoted(out / "waves.png"), GnuplotQuoted(out / "waves.dat"));
  written = written && WriteFile(out / "charts.gnuplot", script);
  // Tests whether gnuplot succeeded, not what it printed: empty output is still a result.
  if (written && !Capture({"gnuplot", (out / "charts.gnuplot").string()})) {
    std::fputs("rollway balance: gnuplot could not draw the charts (scripts/setup installs gnuplot-nox)\n",
               stderr);
    written = false;
  }
  std::printf("%s\n", (out / "report.md").string().c_str());
  return written && missing == 0 ? 0 : 1;
}

}  // namespace rollway
