#include "platform/storage/Preferences.h"

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <system_error>
#include <thread>

#include "platform/core/Log.h"
#include "platform/storage/FileLock.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Later versions may add tables or columns at the end; this version reads any store whose `prefs`
// table still has its key and value.
constexpr int kSchemaVersion = 1;

// SQLITE_STATIC, without the old-style cast in SQLite's macro: the bound text is only read during
// the step that follows.
constexpr sqlite3_destructor_type kBindStatic = nullptr;

// The files SQLite keeps next to a database. They belong to it: a write-ahead log can hold
// committed data, so they move with the database and are never deleted.
constexpr std::array<std::string_view, 3> kCompanions{"-wal", "-shm", "-journal"};

// An empty string_view may carry a null pointer, which SQLite would bind as NULL rather than "".
void BindKey(sqlite3_stmt* statement, std::string_view key) {
  sqlite3_bind_text(statement, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()), kBindStatic);
}

bool IsDamage(int code) {
  int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
  fs::path result = path;
  result += suffix;
  return result;
}

// Runs `sql`, handing each result row to `onRow`. Returns SQLITE_DONE, or the error code with
// SQLite's message in `error`.
template <typename OnRow>
int Query(sqlite3* db, const char* sql, OnRow&& onRow, std::string& error) {
  sqlite3_stmt* statement = nullptr;
  int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (code == SQLITE_OK) {
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
      onRow(statement);
    }
  }
  if (code != SQLITE_DONE) {
    error = sqlite3_errmsg(db);
  }
  sqlite3_finalize(statement);
  return code;
}

std::string ColumnText(sqlite3_stmt* row, int column) {
  const unsigned char* text = sqlite3_column_text(row, column);
  return text ? std::string(reinterpret_cast<const char*>(text),
                            static_cast<std::size_t>(sqlite3_column_bytes(row, column)))
              : std::string();
}

// A path as the file name of an SQLite URI: absolute, with the characters that URIs reserve escaped.
std::string UriPath(const fs::path& file) {
  std::error_code error;
  fs::path absolute = fs::absolute(file, error);
  if (error) absolute = file;
  std::string escaped;
  for (const char c : absolute.string()) {
    if (c == '%' || c == '?' || c == '#') {
      escaped += fmt::format("%{:02X}", static_cast<unsigned char>(c));
    } else {
      escaped += c;
    }
  }
  return escaped;
}

// Whether this process may change the files of the store: the database (when it is there) and its
// folder, where SQLite makes its log and shared-memory files. access(2) also answers for a file
// system mounted read-only.
bool FolderMayBeWritten(const fs::path& file) {
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  return access(folder.c_str(), W_OK) == 0;
}

bool MayWrite(const fs::path& file) {
  if (!FolderMayBeWritten(file)) return false;
  return access(file.c_str(), W_OK) == 0 || errno == ENOENT;
}

// The value in `column` of a row of the table, when it is a 32-bit integer; anything else is logged
// and read as no value. (The type is asked before reading: reading a column as text converts it.)
std::optional<int32_t> StoredInt(sqlite3_stmt* row, int column, std::string_view key) {
  if (sqlite3_column_type(row, column) != SQLITE_INTEGER) {
    Log::Error(fmt::format("preferences: skipped \"{}\": its stored value is not an integer", key));
    return std::nullopt;
  }
  const int64_t value = sqlite3_column_int64(row, column);
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
    Log::Error(
        fmt::format("preferences: skipped \"{}\": its stored value {} does not fit in 32 bits", key, value));
    return std::nullopt;
  }
  return static_cast<int32_t>(value);
}

bool AnyExists(const fs::path& file, std::string_view suffix) {
  std::error_code error;
  if (fs::exists(WithSuffix(file, suffix), error)) {
    return true;
  }
  for (std::string_view companion : kCompanions) {
    if (fs::exists(WithSuffix(WithSuffix(file, companion), suffix), error)) {
      return true;
    }
  }
  return false;
}

// Moves the database and its companions aside under one new suffix, and returns the database's new
// name. Companions go first: a write-ahead log left behind next to a fresh database would be
// replayed into it.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& error) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const std::string stamp = fmt::format("{:%Y%m%d-%H%M%S}", local);
  std::string suffix = ".corrupt-" + stamp;
  for (int attempt = 2; AnyExists(file, suffix); ++attempt) {
    suffix = fmt::format(".corrupt-{}-{}", stamp, attempt);
  }

  std::error_code failure;
  for (std::string_view companion : kCompanions) {
    fs::path from = WithSuffix(file, companion);
    if (!fs::exists(from, failure)) {
      continue;
    }
    fs::rename(from, WithSuffix(from, suffix), failure);
    if (failure) {
      error = fmt::format("could not move {}: {}", from.string(), failure.message());
      return std::nullopt;
    }
  }
  fs::path to = WithSuffix(file, suffix);
  fs::rename(file, to, failure);
  if (failure) {
    error = fmt::format("could not move it: {}", failure.message());
    return std::nullopt;
  }
  return to;
}

}  // namespace

struct Preferences::Connection {
  sqlite3* db = nullptr;
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;
  sqlite3_stmt* rollback = nullptr;
  sqlite3_stmt* select = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* erase = nullptr;
  sqlite3_stmt* eraseAll = nullptr;

  Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  ~Connection() {
    for (sqlite3_stmt* statement : {begin, commit, rollback, select, upsert, erase, eraseAll}) {
      sqlite3_finalize(statement);
    }
    sqlite3_close(db);
  }

  // While on, closing leaves the files exactly as they were found: SQLite would otherwise fold the
  // write-ahead log into the database and delete it, changing a file we are about to keep for the
  // user.
  void KeepFilesOnClose(bool keep) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, keep ? 1 : 0, nullptr);
  }

  static ConnectResult Outcome(int failure) {
    return IsDamage(failure) ? ConnectResult::Unusable : ConnectResult::Failed;
  }

  // The steps of a connection, in order. Each answers Ready to go on, or why the file cannot be used
  // (Unusable: damaged or not a store of ours; Failed: anything else), with SQLite's reason.

  ConnectResult OpenFile(const fs::path& storeFile, Access access, std::chrono::milliseconds busyTimeout,
                         std::string& reason) {
    int code = SQLITE_OK;
    if (access == Access::ReadWrite) {
      code = sqlite3_open_v2(storeFile.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    } else {
      // Write-ahead logging needs a shared-memory file beside the database even to read it. In a
      // folder nobody may write, that file cannot be made, so the database is read as unchanging
      // unless a log with writes in it is there to be read (then SQLite reads through the files that
      // exist). Where the folder can be written, another program may be writing the file this
      // moment: it is read with SQLite's locks, as any reader.
      const bool logHoldsWrites = [&] {
        std::error_code error;
        const auto size = fs::file_size(WithSuffix(storeFile, "-wal"), error);
        return !error && size > 0;
      }();
      const bool unchanging = !logHoldsWrites && !FolderMayBeWritten(storeFile);
      const std::string uri =
          fmt::format("file:{}?mode=ro{}", UriPath(storeFile), unchanging ? "&immutable=1" : "");
      code = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    }
    if (code != SQLITE_OK) {
      reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
      return ConnectResult::Failed;
    }
    KeepFilesOnClose(true);
    sqlite3_busy_timeout(db, static_cast<int>(busyTimeout.count()));
    return ConnectResult::Ready;
  }

  // SQLite reads nothing at open; without this check a damaged file would only show up at some
  // later write, in the middle of a game.
  ConnectResult CheckIntegrity(std::string& reason) {
    std::vector<std::string> problems;
    const int code = Query(
        db, "PRAGMA quick_check", [&](sqlite3_stmt* row) { problems.push_back(ColumnText(row, 0)); }, reason);
    if (code != SQLITE_DONE) return Outcome(code);
    if (problems.size() == 1 && problems.front() == "ok") return ConnectResult::Ready;
    reason = problems.empty() ? "the integrity check gave no answer" : problems.front();
    constexpr std::string_view kBanner = "*** in database main ***\n";
    if (reason.starts_with(kBanner)) {
      reason.erase(0, kBanner.size());
    }
    std::replace(reason.begin(), reason.end(), '\n', ' ');
    return ConnectResult::Unusable;
  }

  // Whether the file is ours is settled before anything of it is changed: a database of some other
  // program is moved aside exactly as it was found. A new, empty file gets the table.
  ConnectResult CreateTableInNewFile(Access access, std::string& reason) {
    int64_t schemaEntries = 0;
    int64_t version = 0;
    int code = Query(
        db, "SELECT count(*) FROM sqlite_schema",
        [&](sqlite3_stmt* row) { schemaEntries = sqlite3_column_int64(row, 0); }, reason);
    if (code == SQLITE_DONE) {
      code = Query(
          db, "PRAGMA user_version", [&](sqlite3_stmt* row) { version = sqlite3_column_int64(row, 0); },
          reason);
    }
    if (code != SQLITE_DONE) return Outcome(code);
    if (schemaEntries != 0 || version != 0 || access != Access::ReadWrite) return ConnectResult::Ready;
    // The table and the version are made in one transaction, so a process killed here leaves an
    // empty database that the next open completes; IF NOT EXISTS covers another process doing the
    // same at the same time.
    const std::string create = fmt::format(
        "BEGIN IMMEDIATE;"
        "CREATE TABLE IF NOT EXISTS prefs("
        "  key TEXT PRIMARY KEY NOT NULL,"
        "  value INTEGER NOT NULL"
        ") WITHOUT ROWID;"
        "PRAGMA user_version = {};"
        "COMMIT;",
        kSchemaVersion);
    code = sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) return ConnectResult::Ready;
    reason = sqlite3_errmsg(db);
    if (!sqlite3_get_autocommit(db)) {
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    return Outcome(code);
  }

  // Preparing the statements is the schema check: it fails when there is no `prefs` table, when it
  // lacks the columns, or when `key` is not unique (the upsert's conflict target).
  ConnectResult PrepareStatements(std::string& reason) {
    const struct {
      sqlite3_stmt** statement;
      const char* sql;
    } statements[] = {
        {&begin, "BEGIN IMMEDIATE"},
        {&commit, "COMMIT"},
        {&rollback, "ROLLBACK"},
        {&select, "SELECT value FROM prefs WHERE key = ?1"},
        {&upsert,
         "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = "
         "excluded.value"},
        {&erase, "DELETE FROM prefs WHERE key = ?1"},
        {&eraseAll, "DELETE FROM prefs"},
    };
    for (const auto& [statement, sql] : statements) {
      const int code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
      if (code != SQLITE_OK) {
        reason = fmt::format("not a preferences store: {}", sqlite3_errmsg(db));
        return (code & 0xff) == SQLITE_ERROR ? ConnectResult::Unusable : Outcome(code);
      }
    }
    return ConnectResult::Ready;
  }

  // Turns on the write-ahead log and sets how commits wait for the disk; `everyCommitSynced` tells
  // whether the file could not use a log, so that every commit waits.
  ConnectResult ChooseJournal(const fs::path& storeFile, std::chrono::milliseconds busyTimeout,
                              bool& everyCommitSynced, std::string& reason) {
    // Switching a new file to write-ahead logging needs a moment of exclusive access, and SQLite
    // asks for it without calling the busy handler: when another process has the file open just
    // then (a reader, or a writer that takes no lock, at the store's creation), try again until the
    // busy timeout is spent.
    std::string journalMode;
    int code = SQLITE_OK;
    const auto giveUp = std::chrono::steady_clock::now() + busyTimeout;
    while (true) {
      code = Query(
          db, "PRAGMA journal_mode=WAL", [&](sqlite3_stmt* row) { journalMode = ColumnText(row, 0); },
          reason);
      if ((code & 0xff) != SQLITE_BUSY || std::chrono::steady_clock::now() >= giveUp) {
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (code != SQLITE_DONE) return Outcome(code);
    if (journalMode != "wal") {
      // Still durable with a rollback journal and full sync; only readers in another process wait more.
      Log::Error(fmt::format("preferences: {} stays in {} journal mode", storeFile.string(), journalMode));
    }
    // With a write-ahead log, NORMAL commits without waiting for the disk and still never damages
    // the file; the disk is waited for at `SyncToDisk`. A rollback journal under NORMAL could be
    // damaged by a power cut, so there every commit waits for the disk.
    everyCommitSynced = journalMode != "wal";
    code = Query(
        db, everyCommitSynced ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL", [](sqlite3_stmt*) {},
        reason);
    return code == SQLITE_DONE ? ConnectResult::Ready : Outcome(code);
  }

  // Every row of the table that holds a 32-bit integer under a key; the others are logged and left.
  ConnectResult LoadValues(const fs::path& storeFile, Values& loaded, std::string& reason) {
    const int code = Query(
        db, "SELECT key, value FROM prefs",
        [&](sqlite3_stmt* row) {
          if (sqlite3_column_type(row, 0) == SQLITE_NULL) {
            Log::Error(fmt::format("preferences: skipped a row of {} that has no key", storeFile.string()));
            return;
          }
          std::string key = ColumnText(row, 0);
          if (std::optional<int32_t> value = StoredInt(row, 1, key)) {
            loaded.insert_or_assign(std::move(key), *value);
          }
        },
        reason);
    return code == SQLITE_DONE ? ConnectResult::Ready : Outcome(code);
  }

  // Runs a statement that returns no rows and leaves it ready to run again.
  bool Run(sqlite3_stmt* statement, std::string& error) {
    int code = sqlite3_step(statement);
    if (code != SQLITE_DONE) {
      error = sqlite3_errmsg(db);
    }
    sqlite3_reset(statement);
    return code == SQLITE_DONE;
  }

  // The value stored under `key` in the file now, or `defaultValue` when there is none that fits;
  // false with the error when it could not be read.
  bool ReadStored(std::string_view key, int32_t defaultValue, int32_t& value, std::string& error) {
    BindKey(select, key);
    const int code = sqlite3_step(select);
    value = defaultValue;
    if (code == SQLITE_ROW) {
      value = StoredInt(select, 0, key).value_or(defaultValue);
    } else if (code != SQLITE_DONE) {
      error = sqlite3_errmsg(db);
    }
    // Reset at once: a statement left running would hold its read open across the commit.
    sqlite3_reset(select);
    return code == SQLITE_ROW || code == SQLITE_DONE;
  }

  // Runs `body` (which fills in the error when it fails) in a transaction of its own, and returns the
  // error when it was not committed. BEGIN IMMEDIATE takes the write lock up front, waiting out
  // another process's write in the busy handler; a transaction that upgrades from reading to writing
  // can fail at once instead, and a value read in it could be stale by the time it is written.
  template <typename Body>
  std::optional<std::string> Transaction(Body&& body) {
    std::string error;
    const bool committed = Run(begin, error) && body(error) && Run(commit, error);
    // The bound keys point into the caller's string, which does not outlive this call.
    for (sqlite3_stmt* statement : {select, upsert, erase}) sqlite3_clear_bindings(statement);
    if (committed) {
      return std::nullopt;
    }
    if (!sqlite3_get_autocommit(db)) {
      std::string ignored;
      Run(rollback, ignored);
    }
    return error;
  }

  // Applies one change in a transaction of its own.
  std::optional<std::string> Apply(sqlite3_stmt* change) {
    return Transaction([&](std::string& error) { return Run(change, error); });
  }

  // Makes every commit so far survive a power cut, and returns the error when it could not.
  // A passive checkpoint syncs the log, copies it into the database and syncs that, and never waits
  // for another process. When another process still reads an older state, the log cannot be copied
  // in whole (or at all); then the log itself is synced where it stands, which is all a power cut
  // needs: the next open replays it.
  std::optional<std::string> Sync() {
    int logFrames = -1;
    int copiedFrames = -1;
    const int code =
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copiedFrames);
    if (code == SQLITE_OK && copiedFrames >= logFrames) return std::nullopt;
    if (code != SQLITE_OK && (code & 0xff) != SQLITE_BUSY && (code & 0xff) != SQLITE_LOCKED) {
      return std::string(sqlite3_errmsg(db));
    }
    sqlite3_file* log = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) != SQLITE_OK || log == nullptr ||
        log->pMethods == nullptr) {
      return std::string("the write-ahead log is not open");
    }
    const int synced = log->pMethods->xSync(log, SQLITE_SYNC_NORMAL);
    if (synced != SQLITE_OK)
      return fmt::format("the write-ahead log could not be synced: {}", sqlite3_errstr(synced));
    return std::nullopt;
  }
};

Preferences::Preferences(std::filesystem::path storeFile) : file(std::move(storeFile)) { Changed(); }

Preferences::~Preferences() {
  // Closing would fold the log into the file too, but without a word when that fails.
  if (unsynced > 0) SyncToDisk();
}

std::unique_ptr<Preferences> Preferences::Open(const std::filesystem::path& storeFile,
                                               std::chrono::milliseconds busyTimeout) {
  std::unique_ptr<Preferences> preferences(new Preferences(storeFile));
  std::error_code error;
  if (storeFile.has_parent_path()) {
    fs::create_directories(storeFile.parent_path(), error);
  }
  if (error) {
    preferences->SaveNowhere(
        fmt::format("could not create {}: {}", storeFile.parent_path().string(), error.message()));
  } else if (!MayWrite(storeFile)) {
    preferences->ConnectToRead(busyTimeout, "it cannot be written");
  } else {
    preferences->ConnectToWrite(busyTimeout);
  }
  return preferences;
}

void Preferences::ConnectToWrite(std::chrono::milliseconds busyTimeout) {
  // Ownership is settled first, before anything of the file is read, changed or moved aside.
  ownership = std::make_unique<FileLock>(WithSuffix(file, ".lock"));
  if (ownership->GetState() == FileLock::State::HeldElsewhere) {
    ownership.reset();
    inUseElsewhere = true;
    ConnectToRead(busyTimeout, "it is in use by another program");
    return;
  }
  if (ownership->GetState() == FileLock::State::Unavailable) {
    Log::Error(
        fmt::format("preferences: could not lock {} ({}); another program could write it at the same time",
                    file.string(), ownership->Error()));
  }
  std::string reason;
  ConnectResult result = Connect(busyTimeout, Access::ReadWrite, reason);
  // Progress that can be read is shown even where it cannot be saved: a file this user may not
  // change, for instance.
  std::error_code exists;
  if (result == ConnectResult::Failed && fs::is_regular_file(file, exists)) {
    ownership.reset();  // what this program cannot write, another may
    ConnectToRead(busyTimeout, reason);
    return;
  }
  if (result == ConnectResult::Unusable) result = StartAfresh(busyTimeout, reason);
  if (result != ConnectResult::Ready) {
    ownership.reset();
    SaveNowhere(reason);
  }
}

void Preferences::ConnectToRead(std::chrono::milliseconds busyTimeout, std::string_view whyNotWritten) {
  std::string reason;
  std::error_code exists;
  if (fs::is_regular_file(file, exists) &&
      Connect(busyTimeout, Access::ReadOnly, reason) == ConnectResult::Ready) {
    if (inUseElsewhere) {
      Log::Error(
          fmt::format("preferences: {} is in use by another program; its values are read as they are now, "
                      "but changes will "
                      "not be saved",
                      file.string()));
    } else {
      Log::Error(fmt::format(
          "preferences: {} can only be read ({}); its values are used, but changes will not be saved",
          file.string(), whyNotWritten));
    }
    return;
  }
  SaveNowhere(reason.empty() ? std::string(whyNotWritten) : fmt::format("{}, and {}", whyNotWritten, reason));
}

Preferences::ConnectResult Preferences::StartAfresh(std::chrono::milliseconds busyTimeout,
                                                    std::string& reason) {
  std::string moveError;
  std::optional<fs::path> movedTo = MoveAside(file, moveError);
  if (!movedTo) {
    reason = fmt::format("{}, and it could not be moved aside: {}", reason, moveError);
    return ConnectResult::Failed;
  }
  Log::Error(fmt::format("preferences: {} could not be used ({}); moved it to {} and started an empty store",
                         file.string(), reason, movedTo->string()));
  return Connect(busyTimeout, Access::ReadWrite, reason);
}

void Preferences::SaveNowhere(std::string_view reason) {
  Log::Error(
      fmt::format("preferences: could not open {}: {}; the defaults are used, and changes will not be saved",
                  file.string(), reason));
}

Preferences::ConnectResult Preferences::Connect(std::chrono::milliseconds busyTimeout, Access access,
                                                std::string& reason) {
  auto candidate = std::make_unique<Connection>();
  Values loaded;
  bool everyCommitSynced = false;
  ConnectResult result = candidate->OpenFile(file, access, busyTimeout, reason);
  if (result == ConnectResult::Ready) result = candidate->CheckIntegrity(reason);
  if (result == ConnectResult::Ready) result = candidate->CreateTableInNewFile(access, reason);
  if (result == ConnectResult::Ready) result = candidate->PrepareStatements(reason);
  if (result == ConnectResult::Ready && access == Access::ReadWrite) {
    result = candidate->ChooseJournal(file, busyTimeout, everyCommitSynced, reason);
  }
  if (result == ConnectResult::Ready) result = candidate->LoadValues(file, loaded, reason);
  if (result != ConnectResult::Ready) return result;

  // A store that is only read must leave its files as they are, as it found them.
  candidate->KeepFilesOnClose(access == Access::ReadOnly);
  values = std::move(loaded);
  Changed();
  connection = std::move(candidate);
  readOnly = access == Access::ReadOnly;
  syncsEveryCommit = everyCommitSynced;
  unsynced = 0;
  return ConnectResult::Ready;
}

std::filesystem::path Preferences::DefaultDirectory(std::string_view folder) {
  // The XDG base directory rules: an unset, empty or relative XDG_DATA_HOME is ignored.
  if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && fs::path(dataHome).is_absolute()) {
    return fs::path(dataHome) / folder;
  }
  fs::path home;
  if (const char* homeVariable = std::getenv("HOME"); homeVariable && *homeVariable) {
    home = homeVariable;
  } else if (const passwd* user = getpwuid(getuid()); user && user->pw_dir) {
    home = user->pw_dir;
  }
  return home / ".local" / "share" / folder;
}

std::optional<int32_t> Preferences::Find(std::string_view key) const {
  auto found = values.find(key);
  if (found == values.end()) {
    return std::nullopt;
  }
  return found->second;
}

int32_t Preferences::GetInt(std::string_view key, int32_t defaultValue) const {
  auto found = values.find(key);
  return found == values.end() ? defaultValue : found->second;
}

bool Preferences::HasKey(std::string_view key) const { return values.find(key) != values.end(); }

bool Preferences::RefuseWrite(std::string_view what) const {
  if (connection != nullptr && !readOnly) return false;
  const std::string_view why = inUseElsewhere ? "is in use by another program"
                               : readOnly     ? "can only be read"
                                              : "could not be opened";
  Log::Error(fmt::format("preferences: could not {}: {} {}", what, file.string(), why));
  return true;
}

void Preferences::WriteFailed(std::string_view what, std::string_view error) {
  Log::Error(fmt::format("preferences: could not {}: {}", what, error));
  lastWriteFailed = true;
}

bool Preferences::SetInt(std::string_view key, int32_t value) {
  const std::string what = fmt::format("save \"{}\"", key);
  if (RefuseWrite(what)) return false;
  BindKey(connection->upsert, key);
  sqlite3_bind_int(connection->upsert, 2, value);
  if (std::optional<std::string> error = connection->Apply(connection->upsert)) {
    WriteFailed(what, *error);
    return false;
  }
  if (auto [found, added] = values.try_emplace(std::string(key), value); added || found->second != value) {
    found->second = value;
    Changed();
  }
  Committed();
  return true;
}

std::optional<int32_t> Preferences::UpdateInt(std::string_view key, int32_t defaultValue,
                                              const std::function<int32_t(int32_t)>& change) {
  const std::string what = fmt::format("save \"{}\"", key);
  if (RefuseWrite(what)) return std::nullopt;
  int32_t value = defaultValue;
  std::optional<std::string> error = connection->Transaction([&](std::string& failure) {
    if (!connection->ReadStored(key, defaultValue, value, failure)) return false;
    value = change(value);
    BindKey(connection->upsert, key);
    sqlite3_bind_int(connection->upsert, 2, value);
    return connection->Run(connection->upsert, failure);
  });
  if (error) {
    WriteFailed(what, *error);
    return std::nullopt;
  }
  if (auto [found, added] = values.try_emplace(std::string(key), value); added || found->second != value) {
    found->second = value;
    Changed();
  }
  Committed();
  return value;
}

bool Preferences::DeleteKey(std::string_view key) {
  const std::string what = fmt::format("delete \"{}\"", key);
  if (RefuseWrite(what)) return false;
  BindKey(connection->erase, key);
  if (std::optional<std::string> error = connection->Apply(connection->erase)) {
    WriteFailed(what, *error);
    return false;
  }
  if (auto found = values.find(key); found != values.end()) {
    values.erase(found);
    Changed();
  }
  Committed();
  return true;
}

bool Preferences::DeleteAll() {
  if (RefuseWrite("delete all keys")) return false;
  if (std::optional<std::string> error = connection->Apply(connection->eraseAll)) {
    WriteFailed("delete all keys", *error);
    return false;
  }
  if (!values.empty()) Changed();
  values.clear();
  Committed();
  return true;
}

void Preferences::Changed() {
  // Drawn from one count for every store, so that a store opened where a closed one lived in
  // memory never answers a number the closed one gave.
  static std::atomic<uint64_t> last{0};
  revision = ++last;
}

void Preferences::Committed() {
  lastWriteFailed = false;
  if (syncsEveryCommit) {
    ++syncs;
  } else {
    ++unsynced;
  }
}

bool Preferences::SyncToDisk() {
  if (RefuseWrite("sync to the disk")) return false;
  if (unsynced == 0) return true;
  if (std::optional<std::string> error = connection->Sync()) {
    Log::Error(fmt::format("preferences: could not sync {} to the disk ({} writes not synced): {}",
                           file.string(), unsynced, *error));
    return false;
  }
  unsynced = 0;
  ++syncs;
  return true;
}

int64_t Preferences::UnsyncedWrites() const { return unsynced; }

std::vector<std::pair<std::string, int32_t>> Preferences::Entries() const {
  return {values.begin(), values.end()};
}

const std::filesystem::path& Preferences::File() const { return file; }

bool Preferences::IsPersistent() const { return connection != nullptr && !readOnly; }

bool Preferences::IsReadOnly() const { return readOnly; }

Preferences::Saving Preferences::SavingState() const {
  if (inUseElsewhere) return Saving::InUse;
  if (readOnly) return Saving::ReadOnly;
  if (connection == nullptr) return Saving::Nowhere;
  return lastWriteFailed ? Saving::Failing : Saving::Yes;
}

}  // namespace platform
