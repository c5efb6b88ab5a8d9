/*
 * Plays a series of seeded autopilot runs, each in a child process with its own data folder, and
 * writes what they printed as a table, a report and charts. Worker threads share a counter that
 * hands out the run numbers, and each stores its result in that run's own slot. Once all have been
 * joined, the complete runs go into `runs.csv` and `BalanceReport`, and gnuplot comes last because
 * it reads the files written before it. The result is 0 only if every run was played and every
 * output was made.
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

#include "app/BalanceReport.h"
#include "scenes/DifficultyWaves.h"
#include "ui/AskingContinueUI.h"

// POSIX leaves this declaration to the program; passing it on gives each child this process's
// environment.
extern char** environ;

namespace rollway {
namespace {

/// Runs the program with these arguments (no shell: the arguments reach it as they are) and gives
/// what it wrote on standard output, or nothing when it could not be started or failed.
std::optional<std::string> Capture(const std::vector<std::string>& arguments) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child carries these actions out in the order added, so standard output is joined to the
  // pipe before the pipe's own descriptors are closed.
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
  // The runs' log lines would drown the progress: they go nowhere.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  // The pointers borrow the strings' memory, so `arguments` must stay unchanged until the spawn
  // call returns. The cast only meets the call's signature.
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  // A name without a slash, such as "gnuplot", is looked up in PATH.
  const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While this process kept its own write end open, `read` would never report the end of the
  // output.
  close(pipeEnds[1]);
  if (spawned != 0) {
    close(pipeEnds[0]);
    return std::nullopt;
  }
  std::string output;
  char buffer[4096];
  // The output is drained before the wait below: a child that filled the pipe would block, and
  // waiting for it first would hang both. A read interrupted by a signal is tried again.
  for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
    if (got < 0) {
      if (errno == EINTR) continue;
      break;
    }
    output.append(buffer, static_cast<std::size_t>(got));
  }
  close(pipeEnds[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // A child ended by a signal or with a non-zero status counts as failed, and whatever it had
  // printed is dropped.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return output;
}

/// A path inside a gnuplot single-quoted string, where a quote is written twice.
std::string GnuplotQuoted(const std::string& path) {
  std::string quoted = "'";
  for (char c : path) quoted += c == '\'' ? std::string("''") : std::string(1, c);
  return quoted + "'";
}

/// What a wave sets, in a designer's words.
std::vector<std::string> WaveChanges() {
  // One text for each entry of `DifficultyWaves`, in its order, because the report looks them up
  // by wave number less one.
  std::vector<std::string> changes;
  for (const UpdateWave& wave : DifficultyWaves()) {
    changes.push_back(
        fmt::format("{} pieces; groups easy {:g}, middle {:g}, hard {:g}; a landing over {:g} M/s is "
                    "slowed to {:g} M/s; swing rate {:g}",
                    wave.spawnPaths, wave.path1Weight, wave.path2Weight, wave.path3Weight,
                    wave.speedBallAllow, wave.velocityContactPath.z, wave.rateRotate));
  }
  return changes;
}

bool WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  // Closing flushes the buffer, so testing the stream afterwards also catches errors that show
  // only then, along with a failed open.
  file.close();
  if (!file) {
    std::fprintf(stderr, "rollway balance: cannot write %s\n", path.string().c_str());
    return false;
  }
  return true;
}

std::string CsvField(const std::string& text) {
  // Only a field with a comma, a quote or a line feed needs quoting: a"b,c becomes "a""b,c".
  if (text.find_first_of(",\"\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

}  // namespace

int BalanceRun::Play(const Options& options, const std::filesystem::path& program) {
  const std::filesystem::path out = std::filesystem::absolute(options.out);
  // The folder's path goes into single-quoted strings of the gnuplot script, and these cannot run
  // over a line end.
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

  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  // `hardware_concurrency` may answer 0, hence the floor above. There are never more threads than
  // runs: 8 cores and 3 runs give 3. The inner `max` keeps the upper bound from falling below the
  // lower one, which `clamp` requires.
  const int jobs = std::clamp(options.jobs > 0 ? options.jobs : cores, 1, std::max(options.runs, 1));
  // Sized before the threads start, so each writes to its own element without a lock, and the rows
  // stay in seed order whichever run finishes first.
  std::vector<BalanceReport::Run> rows(static_cast<std::size_t>(options.runs));
  std::atomic<int> next{0};
  std::atomic<int> done{0};
  std::mutex progress;
  auto worker = [&] {
    for (int i; (i = next.fetch_add(1)) < options.runs;) {
      const std::uint64_t seed = options.seedFrom + static_cast<std::uint64_t>(i);
      const std::filesystem::path data = out / "data" / std::to_string(seed);
      const auto output = Capture({program.string(), "--headless", "--autopilot", "--seconds",
                                   fmt::format("{}", options.seconds), "--seed", std::to_string(seed),
                                   "--data-dir", data.string()});
      // A run that failed leaves a row with its seed and no values, which `Complete` turns away
      // later.
      rows[static_cast<std::size_t>(i)] =
          output ? BalanceReport::Run::Parse(seed, *output) : BalanceReport::Run{seed, {}};
      std::error_code ignored;
      std::filesystem::remove_all(data, ignored);
      // Each thread gets a different number from the increment, so each progress line is printed
      // once.
      const int finished = ++done;
      if (finished % 10 == 0 || finished == options.runs) {
        std::lock_guard<std::mutex> lock(progress);
        std::fprintf(stderr, "rollway balance: %d of %d runs played\n", finished, options.runs);
      }
    }
  };
  std::vector<std::thread> threads;
  for (int j = 0; j < jobs; ++j) threads.emplace_back(worker);
  for (std::thread& thread : threads) thread.join();
  std::filesystem::remove_all(out / "data", failed);

  std::vector<BalanceReport::Run> played;
  for (const BalanceReport::Run& row : rows) {
    if (row.Complete()) played.push_back(row);
  }
  const int missing = options.runs - static_cast<int>(played.size());

  // runs.csv: one row per run.
  const char* columns[] = {"end",           "end-cause",    "distance", "level",    "gates",       "diamonds",
                           "obstacle-hits", "shield-saves", "falls",    "ended-by", "game-seconds"};
  std::string csv = "seed";
  for (const char* column : columns) csv += fmt::format(",{}", column);
  csv += '\n';
  for (const BalanceReport::Run& row : played) {
    csv += std::to_string(row.seed);
    // A key the run did not print gives an empty field, so every row has the same number of
    // columns.
    for (const char* column : columns) csv += fmt::format(",{}", CsvField(row.Text(column)));
    csv += '\n';
  }

  BalanceReport::Settings settings;
  settings.requested = options.runs;
  settings.seconds = options.seconds;
  settings.seedFrom = options.seedFrom;
  settings.jobs = jobs;
  settings.waveChanges = WaveChanges();
  settings.continuePrice = AskingContinueUI::kContinuePrice;
  const BalanceReport report(played, settings);

  // The first failed write stops the later ones, and gnuplot then does not start on incomplete
  // files.
  bool written = WriteFile(out / "runs.csv", csv) && WriteFile(out / "report.md", report.Markdown());
  for (const auto& [name, data] : report.ChartData()) written = written && WriteFile(out / name, data);
  written = written && WriteFile(out / "charts.gnuplot", report.ChartScript(out.string(), GnuplotQuoted));
  if (written && !Capture({"gnuplot", (out / "charts.gnuplot").string()})) {
    std::fputs("rollway balance: gnuplot could not draw the charts (scripts/setup installs gnuplot-nox)\n",
               stderr);
    written = false;
  }
  std::printf("%s\n", (out / "report.md").string().c_str());
  // Missing runs make the result 1 even when the report was written in full from the others.
  return written && missing == 0 ? 0 : 1;
}

}  // namespace rollway
