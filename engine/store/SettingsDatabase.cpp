#include "engine/store/SettingsDatabase.h"

#include <cstdio>
#include <functional>
#include <limits>

#include <sqlite3.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Milliseconds another process's write may hold us up: longer at open (once, before the
// first frame) than in a Set (inside a frame, where a long wait is a visible hitch).
constexpr int kOpenBusyMs = 250;
constexpr int kWriteBusyMs = 50;

// The value column has no declared type, so SQLite keeps integers and texts as given; the
// CHECK keeps anything else (reals, blobs, 64-bit integers) out of the file.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings ("
    "key TEXT PRIMARY KEY NOT NULL, "
    "value NOT NULL CHECK (typeof(value) = 'text' OR "
    "(typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647))"
    ") WITHOUT ROWID";
constexpr const char* kSelect = "SELECT value FROM settings WHERE key = ?1";
constexpr const char* kSelectAll = "SELECT key, value FROM settings ORDER BY key";
constexpr const char* kUpsert =
    "INSERT INTO settings (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";

SettingsDatabase::Failure Classify(int code) {
  switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_AUTH:
    case SQLITE_NOLFS:
    case SQLITE_INTERRUPT:
      return SettingsDatabase::Failure::UNAVAILABLE;
    default:  // NOTADB, CORRUPT, FORMAT, or ERROR from a table that is not ours
      return SettingsDatabase::Failure::DAMAGED;
  }
}

std::string Describe(sqlite3* db, int code) {
  const char* message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  return std::string(message) + " (SQLite code " + std::to_string(code) + ")";
}

// Runs `sql` to the end, handing each result row to `row`. Returns the SQLite result code.
int Run(sqlite3* db, const char* sql, const std::function<void(sqlite3_stmt*)>& row = {}) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
    if (row) row(statement);
  sqlite3_finalize(statement);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  // Text first, then its length: the order SQLite documents.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  const int bytes = sqlite3_column_bytes(statement, column);
  return text ? std::string(text, static_cast<size_t>(bytes)) : std::string();
}

std::optional<StoredValue> ColumnValue(sqlite3_stmt* statement, int column) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: {
      const sqlite3_int64 v = sqlite3_column_int64(statement, column);
      if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return std::nullopt;
      return StoredValue(static_cast<int32_t>(v));
    }
    case SQLITE_TEXT: return StoredValue(ColumnText(statement, column));
    default: return std::nullopt;
  }
}

int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // A null destructor is SQLITE_STATIC: the bytes outlive the step, and ResetOnExit clears
  // the binding before they go away. (A default string_view has a null data pointer,
  // which SQLite would bind as NULL, not as "".)
  return sqlite3_bind_text64(statement, index, text.data() ? text.data() : "", text.size(), nullptr, SQLITE_UTF8);
}

// Leaves a kept statement ready for its next use and holding no read transaction, which
// would stop checkpoints from emptying the WAL.
struct ResetOnExit {
  sqlite3_stmt* statement;
  ~ResetOnExit() {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }
};

std::string UriPath(const std::filesystem::path& path) {
  std::error_code ec;
  const std::string plain = std::filesystem::absolute(path, ec).string();
  std::string out;
  for (const unsigned char c : plain) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '-' ||
        c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      out += escaped;
    }
  }
  return out;
}

// Copies the database named `name` (a path or a URI) into `dest`. Returns the result code.
int CopyFrom(sqlite3* dest, const std::string& name, int flags, std::string& error) {
  sqlite3* source = nullptr;
  int rc = sqlite3_open_v2(name.c_str(), &source, flags, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(source, kOpenBusyMs);
    if (sqlite3_backup* backup = sqlite3_backup_init(dest, "main", source, "main")) {
      rc = sqlite3_backup_step(backup, -1);
      sqlite3_backup_finish(backup);
      if (rc == SQLITE_DONE) rc = SQLITE_OK;
      if (rc != SQLITE_OK) error = std::string(sqlite3_errstr(rc)) + " (SQLite code " + std::to_string(rc) + ")";
    } else {
      rc = sqlite3_errcode(dest);
      error = Describe(dest, rc);
    }
  } else {
    error = Describe(source, rc);
  }
  sqlite3_close(source);
  return rc;
}

std::string CopyInto(sqlite3* dest, const std::filesystem::path& path) {
  std::string error;
  const int rc = CopyFrom(dest, path.string(), SQLITE_OPEN_READONLY, error);
  if (rc == SQLITE_OK) return {};
  // A read-only folder keeps SQLite from making the WAL's side files; an immutable open
  // needs none. Never for a locked file: its pages may be half written.
  if ((rc & 0xff) == SQLITE_CANTOPEN || (rc & 0xff) == SQLITE_READONLY) {
    std::string ignored;
    if (CopyFrom(dest, "file:" + UriPath(path) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, ignored) ==
        SQLITE_OK)
      return {};
  }
  return error;
}

SettingsDatabase::Opened Failed(SettingsDatabase::Failure failure, std::string error) {
  SettingsDatabase::Opened out;
  out.failure = failure;
  out.error = std::move(error);
  return out;
}

}  // namespace

void SettingsDatabase::StatementDeleter::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

SettingsDatabase::Opened SettingsDatabase::OpenFile(const std::filesystem::path& path) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // Owned from here on: SQLite hands out a handle to close even when the open fails.
  std::unique_ptr<SettingsDatabase> db(new SettingsDatabase(raw));
  auto fail = [raw](Failure failure, std::string error) {
    // Closing would otherwise checkpoint the WAL into a file that may be kept aside as it was.
    if (raw) sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr));
    return Failed(failure, std::move(error));
  };
  if (rc != SQLITE_OK) return fail(Classify(rc), "cannot open it: " + Describe(raw, rc));
  if (sqlite3_db_readonly(raw, "main") == 1) return fail(Failure::UNAVAILABLE, "the file is read-only");
  sqlite3_busy_timeout(raw, kOpenBusyMs);

  std::string mode;
  int code = Run(raw, "PRAGMA journal_mode = WAL", [&](sqlite3_stmt* s) { mode = ColumnText(s, 0); });
  if (code != SQLITE_OK) return fail(Classify(code), Describe(raw, code));
  // A file system without shared memory refuses WAL; the rollback journal is slower but
  // just as safe.
  if (mode != "wal") Log::Warning("settings store " + path.string() + ": journal mode stays \"" + mode + "\"");
  code = Run(raw, "PRAGMA synchronous = NORMAL");
  if (code != SQLITE_OK) return fail(Classify(code), Describe(raw, code));

  std::string verdict;
  code = Run(raw, "PRAGMA quick_check", [&](sqlite3_stmt* s) {
    if (verdict.empty()) verdict = ColumnText(s, 0);
  });
  if (code != SQLITE_OK) return fail(Classify(code), Describe(raw, code));
  if (verdict != "ok") return fail(Failure::DAMAGED, "the check found damage: " + verdict);

  std::string error;
  if (code = db->Prepare(error); code != SQLITE_OK) return fail(Classify(code), error);
  sqlite3_busy_timeout(raw, kWriteBusyMs);
  Opened out;
  out.db = std::move(db);
  return out;
}

SettingsDatabase::Opened SettingsDatabase::OpenMemory(const std::filesystem::path& copyOf) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  std::unique_ptr<SettingsDatabase> db(new SettingsDatabase(raw));
  if (rc != SQLITE_OK) return Failed(Failure::UNAVAILABLE, "cannot make a database in memory: " + Describe(raw, rc));

  Opened out;
  if (!copyOf.empty()) out.error = CopyInto(raw, copyOf);
  std::string error;
  if (const int code = db->Prepare(error); code != SQLITE_OK) {
    if (copyOf.empty()) return Failed(Failure::UNAVAILABLE, error);
    Opened empty = OpenMemory();
    if (empty.db) empty.error = "the copy is unusable: " + error;
    return empty;
  }
  sqlite3_busy_timeout(raw, kWriteBusyMs);
  out.db = std::move(db);
  return out;
}

SettingsDatabase::~SettingsDatabase() {
  select_.reset();
  selectAll_.reset();
  upsert_.reset();
  // The last connection to close checkpoints the WAL into the file and removes it.
  if (const int rc = sqlite3_close(db_); rc != SQLITE_OK)
    Log::Warning("settings store: closing the database failed: " + Describe(db_, rc));
}

int SettingsDatabase::Prepare(std::string& error) {
  int rc = Run(db_, kCreateTable);
  if (rc != SQLITE_OK) {
    error = "cannot make the settings table: " + LastError();
    return rc;
  }
  const std::pair<Statement*, const char*> statements[] = {
      {&select_, kSelect}, {&selectAll_, kSelectAll}, {&upsert_, kUpsert}};
  for (const auto& [statement, sql] : statements) {
    sqlite3_stmt* raw = nullptr;
    rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    if (rc != SQLITE_OK) {
      error = "the settings table is not in the expected form: " + LastError();
      return rc;
    }
    statement->reset(raw);
  }
  // Reading every row walks every page the table has, so damage the quick check let
  // through still shows here, at open, and not in the middle of a level.
  ResetOnExit reset{selectAll_.get()};
  int unreadable = 0;
  while ((rc = sqlite3_step(selectAll_.get())) == SQLITE_ROW)
    if (!ColumnValue(selectAll_.get(), 1)) ++unreadable;
  if (rc != SQLITE_DONE) {
    error = "cannot read the settings: " + LastError();
    return rc;
  }
  if (unreadable > 0)
    Log::Warning("settings store: " + std::to_string(unreadable) +
                 " values are neither 32-bit integers nor texts and read as missing");
  return SQLITE_OK;
}

std::string SettingsDatabase::LastError() const { return Describe(db_, sqlite3_errcode(db_)); }

Result<std::optional<StoredValue>> SettingsDatabase::Read(std::string_view key) {
  sqlite3_stmt* s = select_.get();
  ResetOnExit reset{s};
  if (BindText(s, 1, key) != SQLITE_OK) return Result<std::optional<StoredValue>>::Failure(LastError());
  const int rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) return ColumnValue(s, 0);
  if (rc == SQLITE_DONE) return std::optional<StoredValue>();
  return Result<std::optional<StoredValue>>::Failure(LastError());
}

Result<std::vector<std::pair<std::string, StoredValue>>> SettingsDatabase::ReadAll() {
  sqlite3_stmt* s = selectAll_.get();
  ResetOnExit reset{s};
  std::vector<std::pair<std::string, StoredValue>> entries;
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW)
    if (auto value = ColumnValue(s, 1)) entries.emplace_back(ColumnText(s, 0), std::move(*value));
  if (rc != SQLITE_DONE) return Result<std::vector<std::pair<std::string, StoredValue>>>::Failure(LastError());
  return entries;
}

std::string SettingsDatabase::Write(std::string_view key, const StoredValue& value) {
  sqlite3_stmt* s = upsert_.get();
  ResetOnExit reset{s};
  int rc = BindText(s, 1, key);
  if (rc == SQLITE_OK) {
    if (const auto* number = std::get_if<int32_t>(&value))
      rc = sqlite3_bind_int(s, 2, *number);
    else
      rc = BindText(s, 2, std::get<std::string>(value));
  }
  if (rc != SQLITE_OK) return std::string(sqlite3_errstr(rc)) + " (SQLite code " + std::to_string(rc) + ")";
  return sqlite3_step(s) == SQLITE_DONE ? std::string() : LastError();
}

}  // namespace engine
