// SettingsStore: the game's only persistence — a flat map from string keys to 32-bit
// integers or strings, in one SQLite file, saved before every Set returns.
//
//   auto store = engine::SettingsStore::Open(dataDir / "settings.db");  // never fails
//   engine::Store::SetCurrent(store.get());                             // at start-up
//   int level = engine::Store::GetInt("LRX_LEVEL", 1);                  // anywhere
//   engine::Store::SetInt("LRX_LEVEL", level + 1);
//
// A key holds one value of one type: setting a string over an integer replaces it, and
// reading it with the other type gives the fallback.
//
// Reads come from a copy in memory, read once at open and kept up to date by every Set (which
// still writes the file before it returns, so a crash loses nothing). Stores open on the same
// file in this process share that copy and see each other's writes at once; another process
// writing the file meanwhile is not seen until the next open. Nothing here throws or blocks for
// long: a damaged file is kept aside under a dated name and a fresh one made, a file that
// cannot be used (locked, read-only) leaves the session in memory, and a failed write is
// logged and stays readable until a later write gets it to disk.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class SettingsDatabase;

/// A flat map from string keys to 32-bit integers or strings, persisted at once on every Set.
class SettingsStore {
 public:
  /// Opens (creating if needed) the store at `path` (a SQLite file). Never fails the game:
  /// a damaged or unreadable file is moved aside (kept, renamed "<name>.damaged-<YYYYMMDD-HHMMSS>",
  /// local time), an error naming the file is logged, and a fresh store is made; if even that
  /// fails, the store lives in memory only (logged). A file that is fine but cannot be used
  /// now (locked by another writer, read-only) is left untouched and the session runs on an
  /// in-memory copy of what could be read from it.
  static std::unique_ptr<SettingsStore> Open(const std::filesystem::path& path);
  /// A store that keeps nothing on disk (tests, tools).
  static std::unique_ptr<SettingsStore> InMemory();
  ~SettingsStore();  // saves what it still can and closes the database properly
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  /// The stored integer, or `fallback` when the key is missing or holds a string.
  int32_t GetInt(std::string_view key, int32_t fallback = 0) const;
  /// The stored string, or `fallback` when the key is missing or holds an integer.
  std::string GetString(std::string_view key, std::string_view fallback = "") const;
  /// Persisted before it returns (or, when the disk refuses, logged and kept for the session).
  void SetInt(std::string_view key, int32_t value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;

  struct Entry {
    std::string key;
    std::variant<int32_t, std::string> value;
  };
  /// Every key with its value, sorted by key (byte order).
  std::vector<Entry> All() const;

  /// Where it lives ("" in memory).
  const std::filesystem::path& path() const { return path_; }
  /// Whether the last open had to move a damaged file aside.
  bool recoveredFromDamage() const { return recoveredFromDamage_; }

 private:
  using Value = std::variant<int32_t, std::string>;

  SettingsStore(std::unique_ptr<SettingsDatabase> db, std::filesystem::path path, bool recoveredFromDamage);
  static std::unique_ptr<SettingsStore> InMemoryAfterFailure(const std::filesystem::path& copyOf, bool recovered);
  using Values = std::map<std::string, Value, std::less<>>;

  std::optional<Value> Lookup(std::string_view key) const;
  /// Reads every value into memory, shared with the other stores of the same file; when the
  /// database cannot list them, reads keep going to the database.
  void LoadValues();
  void Save(std::string_view key, Value value);
  /// Writes the values earlier writes could not; stops at the first that still fails.
  void SaveUnsaved();
  std::string Name() const;

  std::unique_ptr<SettingsDatabase> db_;  // null only when not even memory could be had
  std::filesystem::path path_;
  bool recoveredFromDamage_ = false;
  /// Every value as the game last set it (null while reads go to the database).
  std::shared_ptr<Values> values_;
  std::string fileKey_;  // the file's name among the open stores ("" in memory)
  /// Values whose write failed: newer than the database, saved at the next write that
  /// succeeds (and read first while reads go to the database). Empty in normal play.
  Values unsaved_;
};

/// The game's store, reached from anywhere (the app sets it at start-up; tests set their own).
class Store {
 public:
  static void SetCurrent(SettingsStore* store);  // not owned; nullptr clears
  static SettingsStore& Current();               // asserts one is set
  static bool HasCurrent();
  static int32_t GetInt(std::string_view key, int32_t fallback = 0);
  static std::string GetString(std::string_view key, std::string_view fallback = "");
  static void SetInt(std::string_view key, int32_t value);
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
};

}  // namespace engine
