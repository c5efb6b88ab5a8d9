// The preferences store on a real file. Budgets: a read under 1 µs (reads come from memory), a
// write or a change of a count under 100 µs (committed to the write-ahead log, no wait for the
// disk: it happens in a frame), and a sync, which waits for the disk, under 1 ms (it happens at a purchase, a
// pause, the end of a run).
//
// The file goes in $TMPDIR (or /tmp): point TMPDIR at the disk you want to measure, since a tmpfs
// makes the sync free and the write figure meaningless.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "platform/storage/Preferences.h"

namespace {

// A fresh store in a directory of its own, removed afterwards.
class BenchStore {
 public:
  BenchStore() {
    std::string pattern = (std::filesystem::temp_directory_path() / "rollway-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) {
      directory = pattern;
      preferences = platform::Preferences::Open(directory / "preferences.db");
    }
  }
  ~BenchStore() {
    preferences.reset();
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
  }
  BenchStore(const BenchStore&) = delete;
  BenchStore& operator=(const BenchStore&) = delete;

  // Null when no directory could be made; a store that cannot save would measure nothing useful.
  platform::Preferences* Get() const {
    return preferences && preferences->IsPersistent() ? preferences.get() : nullptr;
  }

 private:
  std::filesystem::path directory;
  std::unique_ptr<platform::Preferences> preferences;
};

void BM_PreferencesRead(benchmark::State& state) {
  BenchStore store;
  platform::Preferences* preferences = store.Get();
  if (preferences == nullptr) {
    state.SkipWithError("could not open a store in the temporary directory");
    return;
  }
  // A realistic number of neighbours, so the lookup walks a real tree.
  for (int i = 0; i < 64; ++i) {
    preferences->SetInt("Setting" + std::to_string(i), i);
  }
  preferences->SetInt("Diamond", 250);
  for (auto _ : state) {
    benchmark::DoNotOptimize(preferences->GetInt("Diamond", 0));
  }
}
BENCHMARK(BM_PreferencesRead);

// `writes` writes, each committed, and then, with `sync`, the sync that makes them survive a power
// cut; the time is per round. writes:1/sync:0 is a diamond picked up in a frame, writes:1/sync:1 a
// purchase, writes:100/sync:1 a run's diamonds synced at its end.
void BM_PreferencesWrite(benchmark::State& state) {
  BenchStore store;
  platform::Preferences* preferences = store.Get();
  if (preferences == nullptr) {
    state.SkipWithError("could not open a store in the temporary directory");
    return;
  }
  const bool sync = state.range(1) != 0;
  int32_t value = 0;
  for (auto _ : state) {
    bool ok = true;
    for (int64_t i = 0; i < state.range(0); ++i) ok = preferences->SetInt("Diamond", ++value) && ok;
    if (!ok || (sync && !preferences->SyncToDisk())) {
      state.SkipWithError("a write or a sync failed");
      break;
    }
  }
}
BENCHMARK(BM_PreferencesWrite)
    ->ArgNames({"writes", "sync"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({100, 1})
    ->UseRealTime();

// A change of a count, as a diamond picked up makes it: the count read from the file and the sum
// written, in one transaction.
void BM_PreferencesUpdate(benchmark::State& state) {
  BenchStore store;
  platform::Preferences* preferences = store.Get();
  if (preferences == nullptr) {
    state.SkipWithError("could not open a store in the temporary directory");
    return;
  }
  for (auto _ : state) {
    if (!preferences->UpdateInt("Diamond", 100, [](int32_t stored) { return stored + 1; })) {
      state.SkipWithError("an update failed");
      break;
    }
  }
}
BENCHMARK(BM_PreferencesUpdate)->UseRealTime();

}  // namespace
