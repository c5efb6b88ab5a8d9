#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/EnumNames.h"

namespace platform {

class FileLock;

/// The preferences store: 32-bit signed integers under string keys, kept in one SQLite file.
///
/// Durability comes in two steps, so that a write costs no wait for the disk. Every successful
/// write is committed to the write-ahead log before the call returns: a process killed at any
/// instant loses at most the write under way, since what is committed is already in the operating
/// system's hands. `SyncToDisk` then makes every earlier write survive a power cut as well; the
/// program calls it at the moments that matter (a purchase, a pause, the end of a run, leaving).
/// After a power cut, writes made since the last sync may be rolled back, never half applied: the
/// file itself is never damaged. (Where the file cannot use a write-ahead log, every commit is
/// synced and `SyncToDisk` has nothing left to do.) Closing the store syncs it.
///
/// Reads are served from a copy of the store loaded at open: they never touch the disk, and they
/// answer what the disk holds: a write changes the copy only once it is committed, so after a
/// refused write (a full disk, a lock held too long, a store that saves nothing) every read still
/// answers what was saved. A change built on the value stored (`UpdateInt`) reads that value from
/// the file, inside the transaction that writes the result.
///
/// One program at a time owns a store for writing: `Open` takes an advisory lock on a file beside
/// it (`preferences.db.lock` for `preferences.db`), held until the store is closed or the program
/// dies. A second program that opens the store while the lock is held reads it as it was at open,
/// logs that changes will not be saved, and refuses every write (`SavingState` answers `InUse`).
/// Writers that take no lock (another build of the program) are waited for up to the busy timeout,
/// and their changes are built on by `UpdateInt`, never overwritten by an older copy.
///
/// `Open` never fails. A file that SQLite cannot use (garbage, truncated, some other database) is
/// moved aside next to the original together with its `-wal`, `-shm` and `-journal` companions, all
/// renamed with one suffix (`preferences.db.corrupt-20261223-143000`, with `-2`, `-3`... added
/// rather than replace an earlier one); the reason is logged and the store starts empty. When even
/// a fresh file cannot be made, the store holds nothing: every read answers its default, every
/// write fails, and the reason was logged once at open.
///
/// A valid store that this process may not change (its folder or its disk only lets us read, or the
/// file is not ours to write) is opened read-only: its values read as saved, the open logs that
/// changes will not be saved, and every write or removal fails, logs why and changes nothing.
///
/// Not thread-safe: use one store from one thread (the game's main thread).
class Preferences {
 public:
  /// How long an open or a write waits for another process's lock before it gives up.
  static constexpr std::chrono::milliseconds kDefaultBusyTimeout{2000};

  /// Whether writes reach the disk now, and if not, why.
  enum class Saving {
    /// Every write is committed before it returns.
    Yes,
    /// The file or its folder may only be read.
    ReadOnly,
    /// Another program owns the store for writing (see the class comment).
    InUse,
    /// No file could be opened or made: nothing is kept.
    Nowhere,
    /// The last write was refused (a full disk, a failing disk, a lock held too long); the next one
    /// is tried again.
    Failing,
  };

  /// Opens (creating it and its parent directories if needed) the store in `file`. See the class
  /// comment for what happens to a file that cannot be used.
  static std::unique_ptr<Preferences> Open(const std::filesystem::path& file,
                                           std::chrono::milliseconds busyTimeout = kDefaultBusyTimeout);

  /// The user's data directory for a program's files, `folder` (the program's own name for it)
  /// under `$XDG_DATA_HOME`, or under `$HOME/.local/share` when that is unset, empty or relative.
  static std::filesystem::path DefaultDirectory(std::string_view folder);

  /// Syncs what is not yet synced (see `SyncToDisk`) and closes the file.
  ~Preferences();
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  /// The value under `key`, or nothing when the key is absent.
  std::optional<int32_t> Find(std::string_view key) const;
  /// The value under `key`, or `defaultValue` when the key is absent.
  int32_t GetInt(std::string_view key, int32_t defaultValue) const;
  /// Whether `key` has a value.
  bool HasKey(std::string_view key) const;

  /// Stores `value` under `key`, committed before it returns. Returns false (and logs why) when the
  /// write could not be committed; then the key reads as it did before.
  bool SetInt(std::string_view key, int32_t value);
  /// Reads the value stored under `key` in the file now (`defaultValue` when absent or not a 32-bit
  /// integer), and stores what `change` makes of it, in one transaction: a change another program
  /// made meanwhile is built on, never lost. Returns the value stored, or nothing (logged) when the
  /// change could not be committed; then the key reads as it did before.
  std::optional<int32_t> UpdateInt(std::string_view key, int32_t defaultValue,
                                   const std::function<int32_t(int32_t)>& change);
  /// Removes `key` (absent keys are fine). Returns false when the removal could not be committed.
  bool DeleteKey(std::string_view key);
  /// Removes every key. Returns false when the removal could not be committed.
  bool DeleteAll();

  /// Makes every write committed so far survive a power cut: folds the write-ahead log into the
  /// database file, syncing both (or, while another process still reads an older state and the log
  /// cannot be folded in whole, syncs the log where it is). True when it did, or when nothing was
  /// left to sync. False, with the reason logged, when it failed, and always in a store whose writes
  /// are not saved (no file, read-only or in use elsewhere): nothing is claimed that the disk does not hold.
  bool SyncToDisk();
  /// How many writes have been committed since the last successful `SyncToDisk` (0 right after
  /// one): at most these could a power cut still take back (SQLite syncs on its own, now and then,
  /// when its log has grown long). Always 0 in a store whose writes are not saved, and where every
  /// commit is synced.
  int64_t UnsyncedWrites() const;
  /// How many times writes have been made to survive a power cut (a `SyncToDisk` that had writes to
  /// sync, or a commit where every commit is synced): a host whose disk is itself a copy (a
  /// browser's IndexedDB) copies the files out whenever it changes.
  uint64_t SyncCount() const { return syncs; }

  /// A number that changes whenever a value is stored, changed or removed, and that no other state
  /// of this or any other store in the process has had (never 0): whoever derives something from
  /// the values may keep it for as long as the store answers the same number.
  uint64_t Revision() const { return revision; }

  /// Every key and value, sorted by key (byte order).
  std::vector<std::pair<std::string, int32_t>> Entries() const;
  /// The file this store was asked to use (also when it could not open it).
  const std::filesystem::path& File() const;
  /// Whether writes are saved: false when the store could open no file, or can only
  /// read its file (see the class comment).
  bool IsPersistent() const;
  /// True when the store reads a file it may not change, or one another program owns (see the
  /// class comment).
  bool IsReadOnly() const;
  /// Whether writes are saved now (see `Saving`).
  Saving SavingState() const;

 private:
  struct Connection;
  enum class ConnectResult { Ready, Unusable, Failed };
  enum class Access { ReadWrite, ReadOnly };
  using Values = std::map<std::string, int32_t, std::less<>>;

  explicit Preferences(std::filesystem::path storeFile);

  /// The steps of `Open`, each logging what it ends in when the store will not save.
  void ConnectToWrite(std::chrono::milliseconds busyTimeout);
  void ConnectToRead(std::chrono::milliseconds busyTimeout, std::string_view whyNotWritten);
  ConnectResult StartAfresh(std::chrono::milliseconds busyTimeout, std::string& reason);
  void SaveNowhere(std::string_view reason);
  ConnectResult Connect(std::chrono::milliseconds busyTimeout, Access access, std::string& reason);

  /// In a store that saves nothing: logs that `what` could not be done and answers true.
  bool RefuseWrite(std::string_view what) const;
  /// Logs a write the file refused; the values stay as the file holds them.
  void WriteFailed(std::string_view what, std::string_view error);
  /// Counts a committed write towards the next sync.
  void Committed();
  /// Marks the values as changed (see `Revision`).
  void Changed();

  std::filesystem::path file;
  Values values;
  /// Declared before the connection, so that it is let go of only once the connection is closed.
  std::unique_ptr<FileLock> ownership;
  std::unique_ptr<Connection> connection;
  bool readOnly = false;
  bool inUseElsewhere = false;
  bool lastWriteFailed = false;
  /// Whether each commit is synced on its own (the file could not use a write-ahead log).
  bool syncsEveryCommit = false;
  int64_t unsynced = 0;
  uint64_t syncs = 0;
  uint64_t revision = 0;
};

/// The names of the saving states (the console's answers).
inline constexpr EnumNames<Preferences::Saving, 5> kSavingNames{{{Preferences::Saving::Yes, "saving"},
                                                                 {Preferences::Saving::ReadOnly, "read-only"},
                                                                 {Preferences::Saving::InUse, "in-use"},
                                                                 {Preferences::Saving::Nowhere, "nowhere"},
                                                                 {Preferences::Saving::Failing, "failing"}}};

}  // namespace platform
