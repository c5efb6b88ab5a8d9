#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace platform::test {

/// A plain SQLite connection beside the store's own: builds files the store has to cope with, holds
/// locks against it, and checks the file behind its back.
class RawDatabase {
 public:
  explicit RawDatabase(const std::filesystem::path& file) { sqlite3_open(file.c_str(), &db); }
  ~RawDatabase() { sqlite3_close(db); }
  RawDatabase(const RawDatabase&) = delete;
  RawDatabase& operator=(const RawDatabase&) = delete;

  /// Runs the statements; returns SQLite's error message, empty when they all ran.
  std::string Exec(const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) {
      return {};
    }
    std::string error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return error;
  }

  /// Closing will leave the write-ahead log as it is, the way a crash does, instead of folding it
  /// into the database.
  void KeepLogOnClose() { sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr); }

  /// The first column of the first row of `sql` as text, or SQLite's error message.
  std::string QueryText(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    std::string result;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(statement, 0);
      result = text ? reinterpret_cast<const char*>(text) : "";
    } else {
      result = sqlite3_errmsg(db);
    }
    sqlite3_finalize(statement);
    return result;
  }

 private:
  sqlite3* db = nullptr;
};

}  // namespace platform::test
