/*
 * Drives a Preferences store through its public calls and checks the outcome from outside: by
 * reopening it, by reading the file's bytes or its rows over a separate SQLite connection, and by
 * the exact error lines logged. The fixture gives a test its own folder, and taking the error
 * lines empties the log, so a later check sees only what came after. An open store owns its file
 * until it is destroyed, which is why tests close one in a block or with reset before the next
 * open is expected to write. Forked children do what this process cannot do to itself, such as
 * giving up root.
 */
#include <fcntl.h>
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/ScratchFolder.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/RawDatabase.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::Pair;
using ::testing::UnorderedElementsAre;

// A file that cannot be opened gives an empty string, the same as an empty file, so callers that
// must tell the two apart check for existence separately.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
  // The temporary stream is closed at the end of this statement, so the bytes are in the file
  // before the caller goes on. Whatever the file held before is dropped.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Names in `directory` that begin with `prefix`, sorted.
std::vector<std::string> NamesStartingWith(const fs::path& directory, const std::string& prefix) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
    std::string name = entry.path().filename().string();
    // Searching from position 0 backwards can match only at the start, so this is a plain prefix
    // test; an empty prefix accepts every name.
    if (name.rfind(prefix, 0) == 0) {
      names.push_back(name);
    }
  }
  // Directory iteration has no promised order, and callers compare whole lists.
  std::sort(names.begin(), names.end());
  return names;
}

class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    // Captured lines outlive a test within one process, so leftovers from an earlier one would be
    // counted here.
    Log::ClearCaptured();
  }

  // The folder is not made by the fixture: opening the store has to make it. Tests that plant a
  // file there first create the folder themselves.
  fs::path Directory() const { return temporary.Path() / "data"; }
  fs::path StoreFile() const { return Directory() / "preferences.db"; }
  // Used as a temporary, as in `OpenStore()->SetInt(...)`, the store is closed again by the end of
  // the statement.
  std::unique_ptr<Preferences> OpenStore() { return Preferences::Open(StoreFile()); }

  // Takes the captured lines and keeps the errors. Calling it twice in a row gives an empty second
  // list, and lines of other levels are discarded along the way, so a test reads the log once per
  // stage.
  static std::vector<std::string> ErrorLines() {
    std::vector<std::string> errors;
    for (LogLine& line : Log::TakeLines()) {
      if (line.level == LogLevel::Error) {
        errors.push_back(std::move(line.text));
      }
    }
    return errors;
  }

  platform::ScratchFolder temporary;
};

TEST_F(PreferencesTest, AbsentKeysGiveTheDefaultInANewStore) {
  auto preferences = OpenStore();

  EXPECT_TRUE(fs::exists(StoreFile()));
  EXPECT_TRUE(preferences->IsPersistent());
  EXPECT_EQ(preferences->File(), StoreFile());
  EXPECT_EQ(preferences->GetInt("Diamond", 7), 7);
  // GetInt cannot tell an absent key from one that holds the default, so Find and HasKey are
  // checked as well.
  EXPECT_EQ(preferences->Find("Diamond"), std::nullopt);
  EXPECT_FALSE(preferences->HasKey("Diamond"));
  EXPECT_THAT(preferences->Entries(), IsEmpty());
  EXPECT_THAT(ErrorLines(), IsEmpty());
}

TEST_F(PreferencesTest, WritesAreSeenAtOnceAndAfterReopening) {
  // Pasted into SQL text, this key would end the string and start a statement of its own. It
  // survives the round trip only if keys are passed as data.
  const std::string awkwardKey = "it's \"quoted\"; DROP TABLE prefs; --";
  {
    auto preferences = OpenStore();
    EXPECT_TRUE(preferences->SetInt("Diamond", 120));
    EXPECT_TRUE(preferences->SetInt("Diamond", 345));
    EXPECT_TRUE(preferences->SetInt("", 1));
    EXPECT_TRUE(preferences->SetInt(awkwardKey, std::numeric_limits<int32_t>::min()));
    EXPECT_TRUE(preferences->SetInt("Höhe ✓", std::numeric_limits<int32_t>::max()));
    EXPECT_TRUE(preferences->SetInt("Gone", 5));
    EXPECT_TRUE(preferences->DeleteKey("Gone"));
    // Deleting a key that is not there succeeds: the wanted state already holds.
    EXPECT_TRUE(preferences->DeleteKey("NeverThere"));

    EXPECT_EQ(preferences->GetInt("Diamond", 0), 345);
    EXPECT_EQ(preferences->Find(awkwardKey), std::numeric_limits<int32_t>::min());
    EXPECT_FALSE(preferences->HasKey("Gone"));
  }

  auto reopened = OpenStore();
  // The order is checked too, and it is by bytes: the empty key, then D (0x44), H (0x48) and the
  // lower-case i (0x69). The store above was closed by its block, so these values come from the
  // file.
  EXPECT_THAT(reopened->Entries(), ElementsAre(Pair("", 1), Pair("Diamond", 345),
                                               Pair("Höhe ✓", std::numeric_limits<int32_t>::max()),
                                               Pair(awkwardKey, std::numeric_limits<int32_t>::min())));
  EXPECT_THAT(ErrorLines(), IsEmpty());
}

TEST_F(PreferencesTest, DeleteAllRemovesEveryKeyForGood) {
  {
    auto preferences = OpenStore();
    preferences->SetInt("Diamond", 10);
    preferences->SetInt("BestScore", 2000);
    EXPECT_TRUE(preferences->DeleteAll());
    EXPECT_THAT(preferences->Entries(), IsEmpty());
  }
  {
    auto reopened = OpenStore();
    EXPECT_THAT(reopened->Entries(), IsEmpty());
    // Writing after the wipe and opening once more shows that a later write does not bring the
    // removed keys back.
    EXPECT_TRUE(reopened->SetInt("Music", 1));
  }
  EXPECT_THAT(OpenStore()->Entries(), ElementsAre(Pair("Music", 1)));
}

TEST_F(PreferencesTest, RevisionMovesOnEveryChangeOfTheValuesAndOnlyThen) {
  // Holds the revisions given so far. A failed insert exposes a reused number, even one from
  // several steps back that a comparison with the previous revision would miss.
  std::set<uint64_t> seen;
  auto preferences = OpenStore();
  uint64_t last = preferences->Revision();
  EXPECT_NE(last, 0u);
  seen.insert(last);
  // Each step, and whether the values it leaves differ from those before it.
  const std::vector<std::pair<std::function<void()>, bool>> steps = {
      {[&] { preferences->SetInt("Diamond", 5); }, true},
      {[&] { preferences->SetInt("Diamond", 5); }, false},
      {[&] { preferences->SetInt("Diamond", 6); }, true},
      {[&] {
         // Reads and a sync leave the values alone, so the revision must stay put although the
         // sync touches the file.
         preferences->GetInt("Diamond", 0);
         preferences->HasKey("Diamond");
         preferences->Entries();
         preferences->SyncToDisk();
       },
       false},
      {[&] { preferences->DeleteKey("NeverThere"); }, false},
      {[&] { preferences->DeleteKey("Diamond"); }, true},
      {[&] { preferences->DeleteAll(); }, false},
      {[&] { preferences->SetInt("Best", 1); }, true},
      {[&] { preferences->DeleteAll(); }, true},
  };
  // For example, setting Diamond to 5 gives a new number, setting it to 5 again keeps that number,
  // and setting it to 6 gives another. Deleting an absent key or emptying an empty store also
  // keeps it.
  for (std::size_t i = 0; i < steps.size(); ++i) {
    steps[i].first();
    const uint64_t now = preferences->Revision();
    if (steps[i].second) {
      EXPECT_TRUE(seen.insert(now).second) << "step " << i << " answered a number given before";
    } else {
      EXPECT_EQ(now, last) << "step " << i << " changed nothing yet moved the revision";
    }
    last = now;
  }
  // Another store, and one opened after this one is gone, never answer a number seen here.
  preferences->SetInt("Kept", 1);
  seen.insert(preferences->Revision());
  auto other = Preferences::Open(temporary.Path() / "other.db");
  EXPECT_TRUE(seen.insert(other->Revision()).second);
  // The first store is closed before its file is opened again, so the last check is about a
  // successor and not a second, read-only opener.
  preferences.reset();
  EXPECT_TRUE(seen.insert(OpenStore()->Revision()).second);
}

TEST_F(PreferencesTest, StoredValuesThatAreNotInt32AreSkipped) {
  // Creates the table and closes the store, so the raw connection below can add rows that SetInt
  // could not produce.
  OpenStore()->SetInt("Diamond", 5);
  ASSERT_EQ(
      test::RawDatabase(StoreFile())
          .Exec(
              "INSERT INTO prefs VALUES('Big', 4294967296), ('Text', 'abc'), ('Real', 1.5), ('Blob', x'00')"),
      "");

  // SQLite keeps text, reals and blobs in an integer column when they do not convert. 4294967296
  // is 2^32: cut to 32 bits it would read as a believable 0, so it has to be skipped with an
  // error, not narrowed.
  auto preferences = OpenStore();

  EXPECT_TRUE(preferences->IsPersistent());
  EXPECT_THAT(preferences->Entries(), ElementsAre(Pair("Diamond", 5)));
  EXPECT_THAT(ErrorLines(), UnorderedElementsAre(HasSubstr("\"Big\""), HasSubstr("\"Text\""),
                                                 HasSubstr("\"Real\""), HasSubstr("\"Blob\"")));
  // Single unreadable values cost only themselves; the file stays in place and is not treated as
  // damaged.
  EXPECT_THAT(NamesStartingWith(Directory(), "preferences.db.corrupt"), IsEmpty());
}

// One way for the store's file to be unusable. The name becomes part of the test's name, so it
// must be unique and made of letters and digits; `make` is called with the folder already present
// and leaves the file at the given path.
struct UnusableFile {
  const char* name;
  std::function<void(const fs::path& file)> make;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it the
// struct would be shown as raw bytes.
void PrintTo(const UnusableFile& file, std::ostream* out) { *out << file.name; }

class UnusableFileTest : public PreferencesTest, public ::testing::WithParamInterface<UnusableFile> {};

TEST_P(UnusableFileTest, IsMovedAsideWithItsCompanionsAndANewStoreStarts) {
  fs::create_directories(Directory());
  GetParam().make(StoreFile());
  // Companions that another process or a crash may have left; the log may hold committed data.
  const fs::path log = StoreFile().string() + "-wal";
  const fs::path sharedMemory = StoreFile().string() + "-shm";
  // A maker that left a real log keeps it, since that log is what has to survive the move. The
  // others get recognisable filler in its place.
  if (!fs::exists(log)) {
    WriteBytes(log, "leftover write-ahead log");
    WriteBytes(sharedMemory, "leftover shared memory");
  }
  const std::string original = ReadBytes(StoreFile());
  const std::string leftoverLog = ReadBytes(log);
  // Makers may open a store themselves, so the log is emptied here and the count of one error
  // below covers just the open under test.
  Log::ClearCaptured();

  auto preferences = OpenStore();

  // The companions begin with `preferences.db-`, so this prefix picks out the database file alone.
  std::vector<std::string> moved = NamesStartingWith(Directory(), "preferences.db.corrupt-");
  ASSERT_EQ(moved.size(), 1u);
  // Cuts the 14 characters of `preferences.db`, leaving `.corrupt-` and whatever follows. The
  // companions must carry the same ending, which keeps a moved log matched to its database.
  const std::string suffix = moved.front().substr(std::string("preferences.db").size());
  // Compared as booleans: a failure would otherwise print the whole file.
  EXPECT_TRUE(ReadBytes(Directory() / moved.front()) == original) << "the moved database was changed";
  EXPECT_TRUE(ReadBytes(Directory() / ("preferences.db-wal" + suffix)) == leftoverLog)
      << "the moved log was changed";
  EXPECT_TRUE(fs::exists(Directory() / ("preferences.db-shm" + suffix)));

  std::vector<std::string> errors = ErrorLines();
  ASSERT_EQ(errors.size(), 1u);
  // The one error line must name both the old path and the new one, so that a user can find the
  // data that was moved.
  EXPECT_THAT(errors.front(), HasSubstr(StoreFile().string()));
  EXPECT_THAT(errors.front(), HasSubstr((Directory() / moved.front()).string()));

  EXPECT_TRUE(preferences->IsPersistent());
  EXPECT_THAT(preferences->Entries(), IsEmpty());
  // The replacement must be a working store, so a value is written and read back through another
  // open.
  EXPECT_TRUE(preferences->SetInt("Diamond", 3));
  preferences.reset();
  EXPECT_EQ(OpenStore()->GetInt("Diamond", 0), 3);
  EXPECT_THAT(ErrorLines(), IsEmpty());
}

void MakeGarbage(const fs::path& file) {
  // A fixed seed gives the same bytes in every run, so a failure can be repeated.
  std::mt19937 random(1234);
  std::string bytes(8192, '\0');
  for (char& byte : bytes) {
    byte = static_cast<char>(random());
  }
  WriteBytes(file, bytes);
}

void MakeTruncatedStore(const fs::path& file) {
  Preferences::Open(file)->SetInt("Diamond", 1);
  // About 2000 keys of some 40 characters make roughly 80 KB, so halving the file below cuts off
  // many pages and not just the tail of one. A failed assertion leaves only this function, which
  // has to return void for that.
  ASSERT_EQ(test::RawDatabase(file).Exec(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
                "  INSERT INTO prefs SELECT 'a-key-long-enough-to-need-many-pages-' || i, i FROM n;"),
            "");
  fs::resize_file(file, fs::file_size(file) / 2);
}

// Every value still reads, but the integrity check finds a page that nothing uses: the header counts
// one page more than the tree holds.
void MakeStoreWithLostPage(const fs::path& file) {
  Preferences::Open(file)->SetInt("Diamond", 1);
  std::string bytes = ReadBytes(file);
  // The SQLite header stores the page size at bytes 16 and 17, high byte first: 0x10 and 0x00 give
  // 0x10 << 8 | 0 = 4096. The casts matter where char is signed, since a byte from 0x80 up would
  // otherwise turn negative and spoil the result.
  const std::size_t pageSize =
      static_cast<unsigned char>(bytes[16]) << 8 | static_cast<unsigned char>(bytes[17]);
  const uint32_t pages = static_cast<uint32_t>(bytes.size() / pageSize) + 1;
  for (int i = 0; i < 4; ++i) {
    // Bytes 28 to 31 hold the page count, high byte first, so the shifts run 24, 16, 8, 0. A file
    // of three pages gets 4, stored as 0, 0, 0, 4.
    bytes[28 + i] = static_cast<char>(pages >> (24 - 8 * i));
  }
  // The file grows by the page the header now claims. Without it the store would look cut short,
  // which is the truncated case and not this one.
  bytes.append(pageSize, '\0');
  WriteBytes(file, bytes);
}

// A crash left committed writes in the log, and the disk has since damaged the database's last pages.
void MakeDamagedStoreWithCommittedLog(const fs::path& file) {
  {
    // The checkpoint moves everything so far into the database and empties the log, so the Diamond
    // row inserted after it exists in the log alone. The history rows add about 50,000 bytes,
    // giving the database a tail to damage.
    test::RawDatabase writer(file);
    ASSERT_EQ(
        writer.Exec("PRAGMA journal_mode=WAL;"
                    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;"
                    "PRAGMA user_version = 1;"
                    "CREATE TABLE history(entry BLOB);"
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100)"
                    "  INSERT INTO history SELECT randomblob(500) FROM n;"
                    "PRAGMA wal_checkpoint(TRUNCATE);"
                    "INSERT INTO prefs VALUES('Diamond', 80);"),
        "");
    // SQLite normally folds the log in and deletes it when the last connection closes, which would
    // leave nothing to imitate a crash with.
    writer.KeepLogOnClose();
  }
  // Opening for both input and output keeps the existing contents; output alone would truncate the
  // file. The writer is closed by now, so the damage is not overwritten.
  std::fstream database(file, std::ios::binary | std::ios::in | std::ios::out);
  // Overwrites the last three pages of 4096 bytes, 12288 bytes in all, without changing the file's
  // length.
  database.seekp(-3 * 4096, std::ios::end);
  database << std::string(3 * 4096, '\x5a');
}

void MakeOtherDatabase(const fs::path& file, const std::string& schema) {
  ASSERT_EQ(test::RawDatabase(file).Exec(schema), "");
}

INSTANTIATE_TEST_SUITE_P(
    Preferences, UnusableFileTest,
    ::testing::Values(
        UnusableFile{"GarbageBytes", MakeGarbage}, UnusableFile{"TruncatedStore", MakeTruncatedStore},
        UnusableFile{"StoreWithLostPage", MakeStoreWithLostPage},
        UnusableFile{"DamagedStoreWithCommittedLog", MakeDamagedStoreWithCommittedLog},
        UnusableFile{"ShortTextFile", [](const fs::path& file) { WriteBytes(file, "rollway\n"); }},
        UnusableFile{"OtherDatabaseWithOtherPrefsTable",
                     [](const fs::path& file) {
                       // The table has the right name but other columns, so finding a table called
                       // prefs is not enough to accept a file.
                       MakeOtherDatabase(file,
                                         "CREATE TABLE prefs(id INTEGER PRIMARY KEY, name TEXT, data BLOB);"
                                         "INSERT INTO prefs(name, data) VALUES('volume', x'01');");
                     }},
        UnusableFile{"PrefsTableWithoutUniqueKey",
                     [](const fs::path& file) {
                       // The version number equals the one set beside the proper table in
                       // MakeDamagedStoreWithCommittedLog, so only the missing unique key gives
                       // this file away.
                       MakeOtherDatabase(
                           file, "CREATE TABLE prefs(key TEXT, value INTEGER); PRAGMA user_version = 1;");
                     }}),
    [](const ::testing::TestParamInfo<UnusableFile>& param) { return std::string(param.param.name); });

// Another program's database, found where the store should be, is not ours to change: it is kept
// exactly as it was, and no journal or log of ours is left beside it.
TEST_F(PreferencesTest, AForeignDatabaseIsKeptByteForByte) {
  fs::create_directories(Directory());
  MakeOtherDatabase(StoreFile(),
                    "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('ada', 7);");
  // Even a switch to write-ahead logging rewrites bytes in SQLite's header, so comparing the whole
  // file also catches a change that touches no row.
  const std::string original = ReadBytes(StoreFile());

  auto preferences = OpenStore();

  std::vector<std::string> moved = NamesStartingWith(Directory(), "preferences.db.corrupt-");
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_TRUE(ReadBytes(Directory() / moved.front()) == original) << "the foreign database was changed";
  const std::string suffix = moved.front().substr(std::string("preferences.db").size());
  // No companions were planted here, so one found under the moved name could only have come from
  // opening the file.
  for (const char* companion : {"-wal", "-shm", "-journal"}) {
    EXPECT_FALSE(fs::exists(Directory() / ("preferences.db" + std::string(companion) + suffix))) << companion;
  }
  EXPECT_TRUE(preferences->IsPersistent());
}

TEST_F(PreferencesTest, MovingAsideNeverReplacesAnEarlierCopy) {
  fs::create_directories(Directory());
  WriteBytes(StoreFile(), "first damaged file");
  OpenStore();
  // Replaces the new store that the first open left at this path and has already closed. The two
  // moves follow each other closely, so their names must differ even when made almost at the same
  // moment.
  WriteBytes(StoreFile(), "second damaged file");
  OpenStore();

  std::vector<std::string> contents;
  for (const std::string& name : NamesStartingWith(Directory(), "preferences.db.corrupt-")) {
    contents.push_back(ReadBytes(Directory() / name));
  }
  // The names need not sort in the order of the moves, so the contents are compared without order.
  EXPECT_THAT(contents, UnorderedElementsAre("first damaged file", "second damaged file"));
}

// Where no file can be opened or made, nothing is kept: a write is refused, every read answers the
// default, and nothing claims to be saved.
TEST_F(PreferencesTest, AStoreWithNoFileSavesNothingAndReadsTheDefaults) {
  // Each case makes the obstacle in a scratch folder and names the store's file behind it.
  const struct {
    const char* name;
    // Plants the obstacle under `scratch` and returns the path to open. The obstacles are files
    // and folders of the wrong kind, not permissions, so they hold for root too.
    std::function<fs::path(const fs::path& scratch)> make;
  } cases[] = {
      {"the data folder is a file",
       [](const fs::path& scratch) {
         WriteBytes(scratch / "data", "a file, not a folder");
         return scratch / "data" / "preferences.db";
       }},
      {"the data folder cannot be made",
       [](const fs::path& scratch) {
         WriteBytes(scratch / "file", "");
         return scratch / "file" / "data" / "preferences.db";
       }},
      {"the store's file is a folder",
       [](const fs::path& scratch) {
         fs::create_directories(scratch / "data" / "preferences.db");
         return scratch / "data" / "preferences.db";
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ScratchFolder scratch;
    const fs::path storeFile = c.make(scratch.Path());
    auto preferences = Preferences::Open(storeFile);
    // Taken right after the open, to show at the end that no refused change moved the revision.
    const uint64_t revision = preferences->Revision();

    EXPECT_FALSE(preferences->IsPersistent());
    EXPECT_EQ(preferences->SavingState(), Preferences::Saving::Nowhere);
    EXPECT_THAT(ErrorLines(), ElementsAre(AllOf(HasSubstr("could not open " + storeFile.string()),
                                                HasSubstr("changes will not be saved"))));
    EXPECT_FALSE(preferences->SetInt("Diamond", 4));
    EXPECT_EQ(preferences->GetInt("Diamond", 100), 100) << "a refused write reads back as saved";
    EXPECT_FALSE(preferences->HasKey("Diamond"));
    // The function would turn the default 100 into 101; handing that back would claim a change
    // that was not stored, so the answer is empty.
    EXPECT_EQ(preferences->UpdateInt("Diamond", 100, [](int32_t stored) { return stored + 1; }),
              std::nullopt);
    EXPECT_EQ(preferences->GetInt("Diamond", 100), 100);
    EXPECT_FALSE(preferences->DeleteAll());
    EXPECT_THAT(preferences->Entries(), IsEmpty());
    EXPECT_FALSE(preferences->SyncToDisk());
    // A refused write must not be counted as waiting for the disk, or the count could never fall
    // to zero.
    EXPECT_EQ(preferences->UnsyncedWrites(), 0);
    EXPECT_EQ(preferences->Revision(), revision);
    // Four refusals give four lines, in call order: the set, the update, the delete and the sync.
    // The reads in between log nothing.
    EXPECT_THAT(ErrorLines(), ElementsAre("preferences: could not save \"Diamond\": " + storeFile.string() +
                                              " could not be opened",
                                          HasSubstr("could not save"), HasSubstr("could not delete all keys"),
                                          HasSubstr("could not sync")));
  }
}

// The database file alone, as a power cut would leave it when nothing but the file had reached the
// disk: copied by a child process (closing a copy's descriptor here would drop the store's locks),
// and read without the write-ahead log.
std::vector<std::pair<std::string, std::string>> DatabaseFileAlone(const fs::path& file,
                                                                   const fs::path& copy) {
  const pid_t child = fork();
  if (child == 0) {
    std::error_code error;
    fs::copy_file(file, copy, fs::copy_options::overwrite_existing, error);
    // Leaves without running the test runner's exit handlers or the fixture's destructors, which
    // belong to the parent.
    _exit(error ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A failed copy is reported as a made-up row and not as an empty list, so a check that the file
  // holds no rows cannot pass by accident.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {{"copy", "failed"}};
  // The copy has no log beside it, so rows still waiting in the store's own log do not appear.
  test::RawDatabase raw(copy);
  std::vector<std::pair<std::string, std::string>> rows;
  const std::string count = raw.QueryText("SELECT count(*) FROM prefs");
  for (int i = 0; i < std::stoi(count); ++i) {
    // QueryText is used for one value at a time, so a row takes two queries. Ordering both by key
    // makes the same offset pick the same row.
    rows.emplace_back(
        raw.QueryText(fmt::format("SELECT key FROM prefs ORDER BY key LIMIT 1 OFFSET {}", i)),
        raw.QueryText(fmt::format("SELECT value FROM prefs ORDER BY key LIMIT 1 OFFSET {}", i)));
  }
  return rows;
}

// Committed writes wait in the write-ahead log; a sync puts every one of them into the database
// file itself, and the count of writes a power cut could take back goes to zero.
TEST_F(PreferencesTest, SyncPutsEveryCommittedWriteIntoTheDatabaseFile) {
  auto preferences = OpenStore();
  ASSERT_TRUE(preferences->SetInt("Diamond", 1));
  ASSERT_TRUE(preferences->SetInt("Diamond", 2));
  ASSERT_TRUE(preferences->SetInt("Gone", 3));
  ASSERT_TRUE(preferences->DeleteKey("Gone"));
  ASSERT_TRUE(preferences->SetInt("UnlockBall3", 1));
  // Counts writes and not keys: three sets on two keys, one delete and one more set make 5,
  // although only two keys remain.
  EXPECT_EQ(preferences->UnsyncedWrites(), 5);
  EXPECT_THAT(DatabaseFileAlone(StoreFile(), temporary.Path() / "before.db"), IsEmpty())
      << "the writes should still be in the log only";

  EXPECT_EQ(preferences->SyncCount(), 0u);
  EXPECT_TRUE(preferences->SyncToDisk());
  EXPECT_EQ(preferences->UnsyncedWrites(), 0);
  EXPECT_EQ(preferences->SyncCount(), 1u) << "a host copying the files out must hear of the sync";
  EXPECT_THAT(DatabaseFileAlone(StoreFile(), temporary.Path() / "after.db"),
              ElementsAre(Pair("Diamond", "2"), Pair("UnlockBall3", "1")));
  // With nothing waiting, a sync succeeds without being counted, so SyncCount tells a host when
  // there is something new to copy.
  EXPECT_TRUE(preferences->SyncToDisk()) << "nothing left to sync is no failure";
  EXPECT_EQ(preferences->SyncCount(), 1u) << "nothing new reached the disk";

  ASSERT_TRUE(preferences->SetInt("Diamond", 9));
  EXPECT_EQ(preferences->UnsyncedWrites(), 1);
  EXPECT_THAT(ErrorLines(), IsEmpty());
}

// While another process reads an older state, the log cannot be folded into the file; the sync
// still succeeds (the log itself is synced), and once the reader is gone the next sync folds it in.
TEST_F(PreferencesTest, SyncSucceedsWhileAnotherProcessReadsAnOlderState) {
  auto preferences = OpenStore();
  ASSERT_TRUE(preferences->SetInt("Diamond", 1));
  test::RawDatabase reader(StoreFile());
  // A plain BEGIN takes no snapshot yet; the SELECT after it does. Without that read the newer
  // write could be folded into the file.
  ASSERT_EQ(reader.Exec("BEGIN"), "");
  ASSERT_EQ(reader.QueryText("SELECT value FROM prefs WHERE key = 'Diamond'"), "1");
  ASSERT_TRUE(preferences->SetInt("Diamond", 2));

  EXPECT_TRUE(preferences->SyncToDisk());
  EXPECT_EQ(preferences->UnsyncedWrites(), 0);
  EXPECT_THAT(DatabaseFileAlone(StoreFile(), temporary.Path() / "held.db"),
              Not(Contains(Pair("Diamond", "2"))))
      << "the reader should have kept the newest write out of the file";

  ASSERT_EQ(reader.Exec("COMMIT"), "");
  // Gives the second sync something to write, now that the reader's COMMIT has released the old
  // state.
  ASSERT_TRUE(preferences->SetInt("Diamond", 3));
  EXPECT_TRUE(preferences->SyncToDisk());
  EXPECT_THAT(DatabaseFileAlone(StoreFile(), temporary.Path() / "free.db"),
              ElementsAre(Pair("Diamond", "3")));
  EXPECT_THAT(ErrorLines(), IsEmpty());
}

// Writes that another connection blocks fail loudly, roll back cleanly, and leave every read
// answering what the file holds, until a write goes through again.
TEST_F(PreferencesTest, BlockedWritesReportFailureAndReadWhatTheFileHolds) {
  // The short 20 ms timeout keeps the four blocked writes below from slowing the test down.
  auto preferences = Preferences::Open(StoreFile(), std::chrono::milliseconds(20));
  ASSERT_TRUE(preferences->SetInt("Diamond", 1));
  ASSERT_TRUE(preferences->SetInt("Music", 1));
  const uint64_t revision = preferences->Revision();
  test::RawDatabase other(StoreFile());
  // With write-ahead logging this shuts out other writers but not readers, so the checks of
  // Entries can still be answered.
  ASSERT_EQ(other.Exec("BEGIN EXCLUSIVE"), "");

  EXPECT_FALSE(preferences->SetInt("Diamond", 7));
  EXPECT_EQ(preferences->SavingState(), Preferences::Saving::Failing);
  EXPECT_EQ(preferences->UpdateInt("Diamond", 0, [](int32_t stored) { return stored + 1; }), std::nullopt);
  EXPECT_FALSE(preferences->DeleteKey("Music"));
  EXPECT_FALSE(preferences->DeleteAll());
  EXPECT_THAT(preferences->Entries(), ElementsAre(Pair("Diamond", 1), Pair("Music", 1)));
  EXPECT_EQ(preferences->Revision(), revision);
  EXPECT_THAT(ErrorLines(), ElementsAre("preferences: could not save \"Diamond\": database is locked",
                                        "preferences: could not save \"Diamond\": database is locked",
                                        "preferences: could not delete \"Music\": database is locked",
                                        "preferences: could not delete all keys: database is locked"));

  // These are the two sets made before the lock; the four refused changes add nothing.
  EXPECT_EQ(preferences->UnsyncedWrites(), 2) << "only committed writes wait for the disk";

  ASSERT_EQ(other.Exec("ROLLBACK"), "");
  // The first store is still open, so this one only reads. That is enough to see what the file
  // really holds.
  EXPECT_THAT(OpenStore()->Entries(), ElementsAre(Pair("Diamond", 1), Pair("Music", 1)));
  EXPECT_TRUE(preferences->SetInt("Diamond", 9));
  // One successful write is enough to bring the state back from Failing.
  EXPECT_EQ(preferences->SavingState(), Preferences::Saving::Yes);
  EXPECT_THAT(OpenStore()->Entries(), ElementsAre(Pair("Diamond", 9), Pair("Music", 1)));
}

// A change of a count reads the count the file holds now, not the copy read at open: what another
// writer stored meanwhile is built on. A value stored in a form the store cannot read counts as absent.
TEST_F(PreferencesTest, AnUpdateBuildsOnTheValueStoredNow) {
  auto preferences = OpenStore();
  ASSERT_TRUE(preferences->SetInt("Diamond", 100));
  ASSERT_EQ(test::RawDatabase(StoreFile())
                .Exec("UPDATE prefs SET value = 1000 WHERE key = 'Diamond';"
                      "INSERT INTO prefs(key, value) VALUES('Magnet', 'lots'), ('Shield', 1 << 40)"),
            "");
  const auto addOne = [](int32_t stored) { return stored + 1; };

  // The store wrote 100 and the raw connection has since made it 1000, so the answer is 1001;
  // working from the copy in memory would give 101 and lose the other writer's change.
  EXPECT_EQ(preferences->UpdateInt("Diamond", 100, addOne), 1001);
  EXPECT_EQ(preferences->GetInt("Diamond", 0), 1001);
  // Text, and 1 << 40 in the next line, cannot be read as 32-bit integers, so the default 2 is
  // used and 2 + 1 = 3 replaces the stored value. New is simply absent: 7 + 1 = 8.
  EXPECT_EQ(preferences->UpdateInt("Magnet", 2, addOne), 3);
  EXPECT_EQ(preferences->UpdateInt("Shield", 2, addOne), 3);
  EXPECT_EQ(preferences->UpdateInt("New", 7, addOne), 8);
  EXPECT_THAT(ErrorLines(),
              ElementsAre("preferences: skipped \"Magnet\": its stored value is not an integer",
                          "preferences: skipped \"Shield\": its stored value 1099511627776 does "
                          "not fit in 32 bits"));
  // One set and four updates through this store; changes made over the raw connection are not
  // counted.
  EXPECT_EQ(preferences->UnsyncedWrites(), 5);
  preferences.reset();
  EXPECT_THAT(OpenStore()->Entries(),
              ElementsAre(Pair("Diamond", 1001), Pair("Magnet", 3), Pair("New", 8), Pair("Shield", 3)));
}

// One program owns a store for writing. A second one (here a second open in the same program, which
// the lock tells apart just the same) reads it as it is, with what the owner has only committed,
// and saves nothing; once the owner has closed it, the next open owns it.
TEST_F(PreferencesTest, ASecondOpenWhileTheStoreIsOwnedOnlyReadsIt) {
  auto owner = OpenStore();
  ASSERT_TRUE(owner->SetInt("Diamond", 5));
  // Shows that the value is committed but not yet synced, so the second store must be reading the
  // log as well as the database file.
  ASSERT_EQ(owner->UnsyncedWrites(), 1);

  auto second = OpenStore();
  EXPECT_EQ(second->SavingState(), Preferences::Saving::InUse);
  EXPECT_TRUE(second->IsReadOnly());
  EXPECT_FALSE(second->IsPersistent());
  EXPECT_THAT(ErrorLines(), ElementsAre("preferences: " + StoreFile().string() +
                                        " is in use by another program; its values are read as they are now, "
                                        "but changes will not be saved"));
  EXPECT_EQ(second->GetInt("Diamond", 0), 5);
  EXPECT_FALSE(second->SetInt("Diamond", 6));
  EXPECT_EQ(second->UpdateInt("Diamond", 0, [](int32_t stored) { return stored + 1; }), std::nullopt);
  // Neither the refused set nor the refused update may show in the second store's reads.
  EXPECT_EQ(second->GetInt("Diamond", 0), 5);
  EXPECT_THAT(ErrorLines(), ElementsAre("preferences: could not save \"Diamond\": " + StoreFile().string() +
                                            " is in use by another program",
                                        HasSubstr("is in use by another program")));

  ASSERT_TRUE(owner->SetInt("Diamond", 7));
  second.reset();
  // Ownership ends when the owner is destroyed; opening before this would give another read-only
  // store.
  owner.reset();
  auto next = OpenStore();
  EXPECT_EQ(next->SavingState(), Preferences::Saving::Yes);
  EXPECT_EQ(next->GetInt("Diamond", 0), 7);
  EXPECT_THAT(ErrorLines(), IsEmpty());
}

// A write refused inside its transaction (as a full disk would) must be rolled back, or every later
// write would fail on the transaction left open.
TEST_F(PreferencesTest, WriteRefusedMidwayIsRolledBackAndLaterWritesWork) {
  auto preferences = OpenStore();
  // The trigger refuses one key only, so the same store can be seen failing and then succeeding.
  // RAISE(ABORT) undoes the statement but leaves the transaction open, which is what makes the
  // store's own rollback necessary.
  ASSERT_EQ(test::RawDatabase(StoreFile())
                .Exec("CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'Refused'"
                      "  BEGIN SELECT RAISE(ABORT, 'refused by trigger'); END"),
            "");

  EXPECT_FALSE(preferences->SetInt("Refused", 1));
  EXPECT_THAT(ErrorLines(), ElementsAre("preferences: could not save \"Refused\": refused by trigger"));
  EXPECT_TRUE(preferences->SetInt("Diamond", 2));
  EXPECT_THAT(OpenStore()->Entries(), ElementsAre(Pair("Diamond", 2)));
}

// Runs `body` in a child process that truly cannot write `folder`: as root, which permission bits do
// not stop, the child gives up root for the unprivileged user "nobody" first. The answer is what
// `body` returns (empty when all is well), or "skip: ..." when no such child can be made here.
template <typename Body>
std::string InChildThatCannotWrite(const fs::path& folder, Body&& body) {
  // The pipe carries the verdict as text, because GoogleTest failures recorded in the child would
  // vanish with it. The body therefore returns a message instead of using assertions.
  int answer[2];
  if (pipe(answer) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(answer[0]);
    std::string result;
    // The order matters: once the user id is given up, the process may no longer change its
    // groups, and it could keep root's.
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) {
      result = "skip: cannot give up root";
    } else if (const int probe = open((folder / "probe").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
               probe >= 0) {
      close(probe);
      // Trying to create a file is the real test; permission bits alone do not say whether this
      // process is held back by them.
      result = "skip: the folder can still be written";
    } else {
      result = body();
    }
    const ssize_t ignored = write(answer[1], result.data(), result.size());
    (void)ignored;
    _exit(0);
  }
  // The parent's own write end must be closed, or the read loop below would never see the end of
  // the pipe.
  close(answer[1]);
  std::string result;
  char buffer[256];
  // Reads until the child has gone and only then waits for it, so an answer larger than the pipe's
  // buffer cannot leave both sides waiting.
  for (ssize_t n; (n = read(answer[0], buffer, sizeof buffer)) > 0;)
    result.append(buffer, static_cast<std::size_t>(n));
  close(answer[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // A child killed by a signal may have sent nothing, and an empty answer means success, so this
  // case needs its own message.
  if (!WIFEXITED(status)) return "the child died";
  return result;
}

// A store in a folder that cannot be written: the saved progress is read, a line says that changes
// will not be saved, and a refused write never reads back as saved. The files are left untouched.
TEST_F(PreferencesTest, AStoreThatCannotBeWrittenIsReadAndNeverPretendsToSave) {
  {
    auto preferences = OpenStore();
    ASSERT_TRUE(preferences->SetInt("Diamond", 42));
    ASSERT_TRUE(preferences->SetInt("Best", 300));
  }
  // Read after the block has closed the store, so the bytes are those of a store at rest.
  const std::string before = ReadBytes(StoreFile());
  // The child may run as another user, who has to pass through the outer folder to reach the
  // store. The inner folder then allows reading and entering but no writing.
  fs::permissions(temporary.Path(), fs::perms(0755));
  fs::permissions(Directory(), fs::perms(0555));

  const std::string answer = InChildThatCannotWrite(Directory(), [&]() -> std::string {
    // The child starts with a copy of the parent's captured lines, which would upset the counts
    // below.
    Log::ClearCaptured();
    auto preferences = OpenStore();
    std::vector<std::string> errors = ErrorLines();
    if (!preferences->IsReadOnly() || preferences->IsPersistent()) return "not opened read-only";
    if (errors.size() != 1 || errors[0].find("changes will not be saved") == std::string::npos)
      return "no clear line at open: " + (errors.empty() ? std::string("none") : errors[0]);
    if (preferences->GetInt("Diamond", 0) != 42 || preferences->GetInt("Best", 0) != 300)
      return "the saved progress does not show";
    if (preferences->SetInt("Diamond", 50)) return "a write said it was saved";
    if (preferences->GetInt("Diamond", 0) != 42) return "a refused write reads back as saved";
    if (preferences->DeleteKey("Best") || preferences->DeleteAll()) return "a removal said it was saved";
    if (preferences->Entries().size() != 2) return "a refused removal took values away";
    if (preferences->SyncToDisk()) return "a sync said it was done";
    errors = ErrorLines();
    // The set, the two removals and the sync give one line each, so index 0 is the set and index 3
    // the sync.
    if (errors.size() != 4 ||
        errors[0] != "preferences: could not save \"Diamond\": " + StoreFile().string() + " can only be read")
      return "the refusals were not logged: " + (errors.empty() ? std::string("none") : errors[0]);
    if (errors[3] != "preferences: could not sync to the disk: " + StoreFile().string() + " can only be read")
      return "the refused sync was not logged: " + errors[3];
    return {};
  });
  // Restored before the skip below can leave the test, so that the scratch folder can be emptied
  // whatever the answer was.
  fs::permissions(Directory(), fs::perms(0755));

  if (answer.starts_with("skip: ")) GTEST_SKIP() << answer;
  EXPECT_EQ(answer, "");
  EXPECT_TRUE(ReadBytes(StoreFile()) == before) << "the store was changed";
  // The empty prefix lists the whole folder, which shows that reading left no log or shared-memory
  // file behind.
  EXPECT_THAT(NamesStartingWith(Directory(), ""), ElementsAre("preferences.db", "preferences.db.lock"));
}

// Sets (or, for nullopt, unsets) an environment variable for the life of the object.
class ScopedVariable {
 public:
  // The old value is copied into a string before Set runs, because changing the environment may
  // invalidate the pointer getenv returned. The name is kept as a pointer and must outlive the
  // object, as a literal does.
  ScopedVariable(const char* variableName, std::optional<std::string> value) : name(variableName) {
    if (const char* old = std::getenv(name)) {
      previous = old;
    }
    Set(value);
  }
  ~ScopedVariable() { Set(previous); }
  // A copy would restore the variable a second time, possibly over a newer value.
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  void Set(const std::optional<std::string>& value) {
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }

  const char* name;
  // Empty when the variable did not exist, in which case the destructor removes it again.
  std::optional<std::string> previous;
};

TEST(PreferencesDirectoryTest, FollowsTheXdgDataHomeRules) {
  struct Case {
    std::optional<std::string> dataHome;
    std::string expected;
  };
  // An absolute path is used as the base as it stands. A relative one is ignored, as the XDG rules
  // ask, and the folder under HOME is used.
  const Case cases[] = {
      {"/data/home", "/data/home/somegame"},
      {std::nullopt, "/users/ann/.local/share/somegame"},
      {"", "/users/ann/.local/share/somegame"},
      {"relative/data", "/users/ann/.local/share/somegame"},
  };
  ScopedVariable home("HOME", "/users/ann");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dataHome.value_or("(unset)"));
    // Lives for one round of the loop, so each case starts from the environment as it was before
    // the test set this variable.
    ScopedVariable dataHome("XDG_DATA_HOME", c.dataHome);
    EXPECT_EQ(Preferences::DefaultDirectory("somegame"), fs::path(c.expected));
  }
}

}  // namespace
}  // namespace platform
