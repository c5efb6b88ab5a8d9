// The store shared with other processes: a writer killed at any instant, and two writers at once.

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/ScratchFolder.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/RawDatabase.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using ::testing::IsEmpty;

// Runs `body` in a child process and returns its id; the child exits with what `body` returns and
// never comes back into the test runner.
template <typename Body>
pid_t Spawn(Body&& body) {
  pid_t child = fork();
  if (child == 0) {
    Log::SetEcho(true);  // the child's complaints are only seen on standard error
    _exit(body());
  }
  return child;
}

// The exit code of a child that ended normally, or -1.
int WaitForExit(pid_t child) {
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A write the child has seen committed: SetInt returned true for it.
struct Committed {
  int32_t keyIndex;
  int32_t value;
};

bool ReadCommitted(int fd, Committed& record) {
  auto* bytes = reinterpret_cast<char*>(&record);
  std::size_t got = 0;
  while (got < sizeof record) {
    ssize_t n = read(fd, bytes + got, sizeof record - got);
    if (n <= 0) {
      return false;
    }
    got += static_cast<std::size_t>(n);
  }
  return true;
}

std::string KeyName(int32_t index) { return "Key" + std::to_string(index); }

class PreferencesProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::ClearCaptured();
  }

  fs::path StoreFile() const { return temporary.Path() / "preferences.db"; }

  // Whatever happened before, the file must pass SQLite's own check and open without complaint.
  void ExpectStoreIsClean() {
    EXPECT_EQ(test::RawDatabase(StoreFile()).QueryText("PRAGMA integrity_check"), "ok");
    Log::ClearCaptured();
    EXPECT_TRUE(Preferences::Open(StoreFile())->IsPersistent());
    for (const LogLine& line : Log::TakeLines()) {
      ADD_FAILURE() << "opening logged: " << line.text;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(temporary.Path())) {
      EXPECT_THAT(entry.path().filename().string(), ::testing::Not(::testing::HasSubstr(".corrupt-")));
    }
  }

  platform::ScratchFolder temporary;
};

// How many times the writer is killed: a few dozen in every run of the suite; ROLLWAY_KILL_TRIALS
// asks for a longer run (`ROLLWAY_KILL_TRIALS=1000 build/release/tests/test_platform_storage
// --gtest_filter='*KilledWriter*'`).
int KillTrials() {
  const char* asked = std::getenv("ROLLWAY_KILL_TRIALS");
  const int trials = asked != nullptr ? std::atoi(asked) : 0;
  return trials > 0 ? trials : 40;
}

TEST_F(PreferencesProcessTest, KilledWriterLosesAtMostTheWriteUnderWay) {
  constexpr int32_t kKeys = 8;
  const unsigned seed = std::random_device()();
  SCOPED_TRACE(::testing::Message() << "seed " << seed);
  std::mt19937 random(seed);
  std::map<std::string, int32_t> reported;
  // Values only grow, across rounds too, so "at least the reported value" is the whole check.
  int32_t nextValue = 1;

  const int trials = KillTrials();
  std::int64_t acknowledged = 0;
  for (int round = 0; round < trials; ++round) {
    SCOPED_TRACE(::testing::Message() << "round " << round);
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const int32_t firstValue = nextValue;
    pid_t writer = Spawn([&] {
      close(pipeFds[0]);
      auto preferences = Preferences::Open(StoreFile());
      if (!preferences->IsPersistent()) {
        return 2;
      }
      for (int32_t value = firstValue;; ++value) {
        Committed record{value % kKeys, value};
        if (!preferences->SetInt(KeyName(record.keyIndex), record.value)) {
          return 3;
        }
        if (write(pipeFds[1], &record, sizeof record) != static_cast<ssize_t>(sizeof record)) {
          return 4;
        }
      }
    });
    ASSERT_GT(writer, 0);
    close(pipeFds[1]);

    // Kill after a random number of commits and then a random pause about as long as a synced
    // write, so that the kill lands at a different point of a write each time.
    const int killAfter = std::uniform_int_distribution<int>(0, 20)(random);
    Committed record{};
    int32_t lastValue = firstValue;
    auto note = [&] {
      ++acknowledged;
      int32_t& best = reported[KeyName(record.keyIndex)];
      best = std::max(best, record.value);
      lastValue = std::max(lastValue, record.value);
    };
    for (int received = 0; received < killAfter && ReadCommitted(pipeFds[0], record); ++received) {
      note();
    }
    usleep(std::uniform_int_distribution<useconds_t>(0, 1500)(random));
    kill(writer, SIGKILL);
    while (ReadCommitted(pipeFds[0], record)) {
      note();
    }
    close(pipeFds[0]);
    ASSERT_EQ(WaitForExit(writer), -1) << "the writer stopped by itself";
    nextValue = lastValue + 2;  // past the write that was under way, which may have landed

    ExpectStoreIsClean();
    auto preferences = Preferences::Open(StoreFile());
    int lost = 0;
    for (const auto& [key, value] : reported) {
      EXPECT_GE(preferences->GetInt(key, -1), value) << key;
      lost += preferences->GetInt(key, -1) < value ? 1 : 0;
    }
    if (lost > 0) break;
  }
  RecordProperty("kill_trials", trials);
  RecordProperty("acknowledged_values", static_cast<int>(acknowledged));
  std::printf("%d kill trials, %lld acknowledged values\n", trials, static_cast<long long>(acknowledged));
}

// Two programs opening a new store at the same moment: exactly one owns it and saves all it writes,
// the other saves nothing and says so, and the file is clean.
TEST_F(PreferencesProcessTest, TwoProcessesOpeningAtOnceOneOwnsTheStore) {
  constexpr int kWrites = 100;
  int gate[2];
  int opened[2];
  int release[2];
  ASSERT_EQ(pipe(gate), 0);
  ASSERT_EQ(pipe(opened), 0);
  ASSERT_EQ(pipe(release), 0);
  // Both open the store (which does not exist yet) the moment the gate opens, write, report how
  // many writes were saved, and keep the store open until both have reported.
  auto startWriter = [&](char prefix) {
    return Spawn([&, prefix] {
      close(gate[1]);
      close(release[1]);
      char ignored;
      if (read(gate[0], &ignored, 1) != 0) {
        return 5;
      }
      auto preferences = Preferences::Open(StoreFile());
      char saved = 0;
      for (int i = 0; i < kWrites; ++i) {
        saved += preferences->SetInt(prefix + std::to_string(i), i) ? 1 : 0;
      }
      const char report[2] = {prefix,
                              preferences->SavingState() == Preferences::Saving::Yes ? saved : char(-1)};
      if (write(opened[1], report, 2) != 2) return 4;
      if (read(release[0], &ignored, 1) != 0) return 5;
      return 0;
    });
  };
  pid_t first = startWriter('a');
  pid_t second = startWriter('b');
  close(gate[0]);
  close(gate[1]);
  close(opened[1]);
  close(release[0]);
  std::map<char, int> saved;
  char report[2];
  while (read(opened[0], report, 2) == 2) {
    saved[report[0]] = report[1];
    if (saved.size() == 2) break;
  }
  close(release[1]);
  close(opened[0]);

  EXPECT_EQ(WaitForExit(first), 0);
  EXPECT_EQ(WaitForExit(second), 0);
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_THAT(saved, ::testing::UnorderedElementsAre(::testing::Pair(::testing::_, kWrites),
                                                     ::testing::Pair(::testing::_, -1)))
      << "one owner saving all its writes, one program in use elsewhere";
  const char owner = saved['a'] == kWrites ? 'a' : 'b';
  ExpectStoreIsClean();
  auto preferences = Preferences::Open(StoreFile());
  EXPECT_EQ(preferences->Entries().size(), std::size_t{kWrites});
  for (int i = 0; i < kWrites; ++i) {
    EXPECT_EQ(preferences->GetInt(owner + std::to_string(i), -1), i);
  }
}

// A writer that takes no lock (another build of the program, a tool) adds to a count while the
// store's owner adds to it too: every addition of both lands, since each is made on the value stored.
TEST_F(PreferencesProcessTest, CountsChangedByAWriterThatTakesNoLockAreBuiltOn) {
  constexpr int kAdds = 300;
  auto preferences = Preferences::Open(StoreFile());
  ASSERT_TRUE(preferences->SetInt("Diamond", 1000));
  int gate[2];
  ASSERT_EQ(pipe(gate), 0);
  pid_t other = Spawn([&] {
    close(gate[1]);
    char ignored;
    if (read(gate[0], &ignored, 1) != 0) return 5;
    test::RawDatabase raw(StoreFile());
    raw.Exec("PRAGMA busy_timeout = 5000");
    for (int i = 0; i < kAdds; ++i) {
      const std::string error =
          raw.Exec("BEGIN IMMEDIATE; UPDATE prefs SET value = value + 1 WHERE key = 'Diamond'; COMMIT");
      if (!error.empty()) return 3;
    }
    return 0;
  });
  close(gate[0]);
  close(gate[1]);
  int added = 0;
  for (int i = 0; i < kAdds; ++i) {
    added += preferences->UpdateInt("Diamond", 100, [](int32_t stored) { return stored + 1; }) ? 1 : 0;
  }
  EXPECT_EQ(WaitForExit(other), 0);
  EXPECT_EQ(added, kAdds);
  EXPECT_EQ(test::RawDatabase(StoreFile()).QueryText("SELECT value FROM prefs WHERE key = 'Diamond'"),
            std::to_string(1000 + 2 * kAdds));
}

}  // namespace
}  // namespace platform
