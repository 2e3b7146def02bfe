// SettingsDatabase: the SQLite side of SettingsStore. One table of (key, value) where the
// value is an integer or a text, prepared statements kept open, one autocommit upsert per
// write. It only reports failures; SettingsStore decides what the game does about them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Result.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

using StoredValue = std::variant<int32_t, std::string>;

class SettingsDatabase {
 public:
  /// Why an open failed. DAMAGED: the file itself is bad (garbage, truncated, not a
  /// database, not ours), so it may be moved aside. UNAVAILABLE: the file may be fine but
  /// cannot be used now (locked, read-only, no permission, disk full) and must be left alone.
  enum class Failure { NONE, DAMAGED, UNAVAILABLE };

  struct Opened {
    std::unique_ptr<SettingsDatabase> db;  // null when failure != NONE
    Failure failure = Failure::NONE;
    /// Why it failed; for OpenMemory, why the copy could not be made (db is then empty).
    std::string error;
  };

  /// Opens the file read-write (creating it), switches it to WAL and checks it whole:
  /// the file's pages (quick_check) and every row of the table.
  static Opened OpenFile(const std::filesystem::path& path);
  /// A private database in memory; when `copyOf` is given, it starts as a read-only copy of
  /// that file's settings.
  static Opened OpenMemory(const std::filesystem::path& copyOf = {});

  ~SettingsDatabase();
  SettingsDatabase(const SettingsDatabase&) = delete;
  SettingsDatabase& operator=(const SettingsDatabase&) = delete;

  /// The value under `key`; nullopt when there is none.
  Result<std::optional<StoredValue>> Read(std::string_view key);
  /// Every entry, sorted by key (byte order, the same as std::string's).
  Result<std::vector<std::pair<std::string, StoredValue>>> ReadAll();
  /// Saves one value in its own transaction; returns "" or why it failed.
  std::string Write(std::string_view key, const StoredValue& value);

 private:
  struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

  explicit SettingsDatabase(sqlite3* db) : db_(db) {}
  /// Creates the table if needed, prepares the statements and reads every row once.
  /// Returns the failing SQLite result code (0 when fine) and fills `error`.
  int Prepare(std::string& error);
  std::string LastError() const;

  sqlite3* db_ = nullptr;
  Statement select_;
  Statement selectAll_;
  Statement upsert_;
};

}  // namespace engine
