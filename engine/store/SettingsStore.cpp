/*
 * Keeps settings as a sorted map in memory backed by an SQLite file. Open picks the backing: the
 * file itself, a copy in memory when the file is only unavailable, or a fresh file once a damaged
 * one has been renamed. The constructor loads the rows into a map that stores of one file share,
 * and reads are answered from it. Writes update the map first and then the database. A write that
 * fails waits in unsaved_, which is retried after the next successful write and once more at
 * destruction.
 */
#include "engine/store/SettingsStore.h"

#include <ctime>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Result.h"
#include "engine/store/SettingsDatabase.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// SQLite's side files travel with the database, so the kept copy still opens with its last
// writes and the fresh store does not replay a WAL that belongs to the old one.
constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};

// Asks about the path itself without following a link, so a link whose target is gone still counts
// as something in the way.
bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

fs::path WithSuffix(fs::path path, const char* suffix) {
  path += suffix;
  return path;
}

std::string LocalTimestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Renames whatever is at `path` to "<name>.damaged-<YYYYMMDD-HHMMSS>" beside it ("-2", "-3"
// after that when the same second already has one). Returns the kept path.
Result<fs::path> MoveAside(const fs::path& path) {
  const std::string base = path.filename().string() + ".damaged-" + LocalTimestamp();
  fs::path kept = path.parent_path() / base;
  // A name also counts as taken when only a side file of it is left: SQLite would pair that stale
  // file with the kept database, and the renames below could replace it.
  auto taken = [](const fs::path& p) {
    if (Exists(p)) return true;
    for (const char* side : kSideFiles)
      if (Exists(WithSuffix(p, side))) return true;
    return false;
  };
  for (int n = 2; taken(kept); ++n) kept = path.parent_path() / (base + "-" + std::to_string(n));

  std::error_code ec;
  // The main file goes first. If this rename fails, no side file has been touched and the old set
  // stays together under its own name.
  fs::rename(path, kept, ec);
  if (ec) return Result<fs::path>::Failure("it cannot be renamed to " + kept.filename().string() + ": " + ec.message());
  for (const char* side : kSideFiles) {
    const fs::path from = WithSuffix(path, side);
    if (!Exists(from)) continue;
    // The shared-memory index is rebuilt from the WAL, and an empty side file holds nothing.
    const bool worthKeeping = std::string_view(side) != "-shm" && fs::file_size(from, ec) > 0 && !ec;
    if (worthKeeping) fs::rename(from, WithSuffix(kept, side), ec);
    // Whatever was not moved is deleted, so that the fresh database does not find it. The removal
    // sets ec anew, so the warning below means the side file is still in place.
    if (!worthKeeping || ec) fs::remove(from, ec);
    if (ec) Log::Warning("settings store: cannot move " + from.string() + " out of the way: " + ec.message());
  }
  return kept;
}

using ValueMap = std::map<std::string, std::variant<int32_t, std::string>, std::less<>>;

// The value copies of the stores open now, by file, so that two stores of one file agree.
std::unordered_map<std::string, std::weak_ptr<ValueMap>>& OpenFiles() {
  // Weak pointers, because the stores own the maps: an entry expires with the last store of its
  // file, and that store's destructor erases it.
  static std::unordered_map<std::string, std::weak_ptr<ValueMap>> files;
  return files;
}

std::string FileKey(const fs::path& path) {
  std::error_code ec;
  // Resolves links and dots in the part of the path that exists, so "saves/../a.db" and "a.db" get
  // one key when saves is a plain folder. The fallback only tidies the path as text.
  fs::path key = fs::weakly_canonical(path, ec);
  if (ec) key = fs::absolute(path, ec).lexically_normal();
  return key.string();
}

}  // namespace

SettingsStore::SettingsStore(std::unique_ptr<SettingsDatabase> db, std::filesystem::path path, bool recoveredFromDamage)
    : db_(std::move(db)), path_(std::move(path)), recoveredFromDamage_(recoveredFromDamage) {
  LoadValues();
}

// When the rows cannot be read, values_ stays null and fileKey_ empty. Lookup, Save and All test
// values_ for this and work from unsaved_ and the database instead.
void SettingsStore::LoadValues() {
  Values read;
  if (db_) {
    auto rows = db_->ReadAll();
    if (!rows) {
      Log::Warning("settings store " + Name() + ": cannot read the settings into memory (" + rows.error() +
                   "); each read goes to the file");
      return;
    }
    // ReadAll returns the keys in the map's own order, so the end is the right hint for each
    // insertion and no search is needed.
    for (auto& [key, value] : *rows) read.emplace_hint(read.end(), std::move(key), std::move(value));
  }
  if (path_.empty()) {
    values_ = std::make_shared<Values>(std::move(read));
    return;
  }
  // What the file holds now is the truth, also for a store of the same file opened before.
  fileKey_ = FileKey(path_);
  std::weak_ptr<Values>& shared = OpenFiles()[fileKey_];
  values_ = shared.lock();
  // Assigning through the pointer refills the one map that both stores hold. Making a new map here
  // would leave the earlier store reading its old values.
  if (values_)
    *values_ = std::move(read);
  else
    shared = values_ = std::make_shared<Values>(std::move(read));
}

SettingsStore::~SettingsStore() {
  if (db_ && !unsaved_.empty()) SaveUnsaved();
  if (db_ && !unsaved_.empty() && !path_.empty())
    Log::Error("settings store " + Name() + ": " + std::to_string(unsaved_.size()) +
               " settings could not be saved and are lost");
  if (values_ && !fileKey_.empty()) {
    // Our own reference has to go before the expired() test, or the entry would never look
    // expired. If another store of the file still holds the map, the entry stays.
    values_.reset();
    auto& files = OpenFiles();
    if (auto it = files.find(fileKey_); it != files.end() && it->second.expired()) files.erase(it);
  }
}

// Each branch ends in a usable store, so a failure shows in the log and in where the values live,
// not as a null result.
std::unique_ptr<SettingsStore> SettingsStore::Open(const std::filesystem::path& path) {
  if (path.empty()) {
    Log::Error("settings store: no file given; settings made this session are not saved");
    return InMemoryAfterFailure({}, false);
  }
  const std::string name = path.string();
  std::error_code ec;
  if (path.has_parent_path() && !fs::is_directory(path.parent_path(), ec)) {
    fs::create_directories(path.parent_path(), ec);
    if (ec) {
      Log::Error("settings store " + name + ": cannot make its folder (" + ec.message() +
                 "); settings made this session are not saved");
      return InMemoryAfterFailure({}, false);
    }
  }

  SettingsDatabase::Opened opened;
  // This status follows links, so a link to a regular file is opened like the file. A missing path
  // skips the branch below, and OpenFile creates it.
  const fs::file_status status = fs::status(path, ec);
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    opened.failure = SettingsDatabase::Failure::DAMAGED;
    opened.error = fs::is_directory(status) ? "a folder is in the way" : "something that is not a file is in the way";
  } else {
    opened = SettingsDatabase::OpenFile(path);
  }
  if (opened.db) return std::unique_ptr<SettingsStore>(new SettingsStore(std::move(opened.db), path, false));

  if (opened.failure == SettingsDatabase::Failure::UNAVAILABLE) {
    // The file may hold the player's progress: never move it for a lock or a permission.
    Log::Error("settings store " + name + " cannot be used (" + opened.error +
               "); it is left as it is and settings made this session are not saved");
    return InMemoryAfterFailure(path, false);
  }

  // Only DAMAGED gets this far, including a folder at the path, which is renamed just as a file
  // would be.
  const Result<fs::path> kept = MoveAside(path);
  if (!kept) {
    Log::Error("settings store " + name + " is damaged (" + opened.error + ") and " + kept.error() +
               "; settings made this session are not saved");
    return InMemoryAfterFailure({}, false);
  }
  Log::Error("settings store " + name + " is damaged (" + opened.error + "); kept it as " +
             kept->filename().string() + " and started a fresh store");
  SettingsDatabase::Opened fresh = SettingsDatabase::OpenFile(path);
  if (fresh.db) return std::unique_ptr<SettingsStore>(new SettingsStore(std::move(fresh.db), path, true));
  Log::Error("settings store " + name + ": a fresh store cannot be made there either (" + fresh.error +
             "); settings made this session are not saved");
  // Still reported as recovered, because the damaged file has already been moved aside even though
  // this session runs in memory.
  return InMemoryAfterFailure({}, true);
}

std::unique_ptr<SettingsStore> SettingsStore::InMemory() { return InMemoryAfterFailure({}, false); }

// OpenMemory has three outcomes here: no database at all, an empty one with an error telling why
// the copy failed, or one without an error, which holds the copy if one was asked for.
std::unique_ptr<SettingsStore> SettingsStore::InMemoryAfterFailure(const std::filesystem::path& copyOf,
                                                                   bool recovered) {
  SettingsDatabase::Opened opened = SettingsDatabase::OpenMemory(copyOf);
  if (!opened.db)
    Log::Error("settings store: " + opened.error + "; settings are kept in a plain map");
  else if (!opened.error.empty())
    Log::Warning("settings store " + copyOf.string() + ": its settings cannot be read either (" + opened.error +
                 "); this session starts from the defaults");
  else if (!copyOf.empty())
    Log::Info("settings store " + copyOf.string() + ": this session runs on a copy of its settings");
  // The path stays empty even for a copy, so this store never joins the map shared by the stores
  // of the real file.
  return std::unique_ptr<SettingsStore>(new SettingsStore(std::move(opened.db), {}, recovered));
}

std::string SettingsStore::Name() const { return path_.empty() ? std::string("in memory") : path_.string(); }

std::optional<SettingsStore::Value> SettingsStore::Lookup(std::string_view key) const {
  if (values_) {
    if (const auto it = values_->find(key); it != values_->end()) return it->second;
    return std::nullopt;
  }
  // Without the map, a waiting value is newer than the file's row and has to be looked at first.
  if (const auto it = unsaved_.find(key); it != unsaved_.end()) return it->second;
  if (!db_) return std::nullopt;
  auto read = db_->Read(key);
  if (!read) {
    Log::Warning("settings store " + Name() + ": cannot read \"" + std::string(key) + "\" (" + read.error() +
                 "); using the fallback");
    return std::nullopt;
  }
  return std::move(*read);
}

// The stored type must match, and nothing is converted: after SetString("level", "3"),
// GetInt("level", 1) returns 1.
int32_t SettingsStore::GetInt(std::string_view key, int32_t fallback) const {
  if (values_) {  // the common case, without copying the value
    const auto it = values_->find(key);
    const int32_t* number = it != values_->end() ? std::get_if<int32_t>(&it->second) : nullptr;
    return number ? *number : fallback;
  }
  const auto value = Lookup(key);
  const int32_t* number = value ? std::get_if<int32_t>(&*value) : nullptr;
  return number ? *number : fallback;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view fallback) const {
  auto value = Lookup(key);
  std::string* text = value ? std::get_if<std::string>(&*value) : nullptr;
  // Lookup returned a copy, so moving the text out leaves the shared map untouched.
  return text ? std::move(*text) : std::string(fallback);
}

// True for a value of either type, so GetInt may still return its fallback for a key that exists.
bool SettingsStore::HasKey(std::string_view key) const {
  if (values_) return values_->find(key) != values_->end();
  return Lookup(key).has_value();
}

void SettingsStore::SetInt(std::string_view key, int32_t value) { Save(key, value); }

void SettingsStore::SetString(std::string_view key, std::string_view value) { Save(key, std::string(value)); }

void SettingsStore::Save(std::string_view key, Value value) {
  if (values_) {
    const auto it = values_->find(key);
    // The file holds every value of the copy unless a write is waiting (here, or in another
    // store of the same file): setting the same value again would change nothing on disk.
    const bool inFile = db_ && unsaved_.empty() && values_.use_count() == 1;
    // The comparison covers the type too: the integer 5 and the text "5" differ, so a change of
    // type is written.
    if (inFile && it != values_->end() && it->second == value) return;
    // The value is copied, not moved, since the write below and perhaps unsaved_ still need it.
    if (it != values_->end())
      it->second = value;
    else
      values_->emplace(std::string(key), value);
  }
  if (!db_) {
    unsaved_.insert_or_assign(std::string(key), std::move(value));
    return;
  }
  if (const std::string error = db_->Write(key, value); !error.empty()) {
    // One error per run of failures: a full disk would otherwise log every coin picked up.
    if (unsaved_.empty())
      Log::Error("settings store " + Name() + ": cannot save \"" + std::string(key) + "\" (" + error +
                 "); the new value holds for this session and is saved with the next write that succeeds");
    // Only the latest value per key waits; an earlier failed one is replaced.
    unsaved_.insert_or_assign(std::string(key), std::move(value));
    return;
  }
  if (unsaved_.empty()) return;
  // This key's waiting value is older than the one just written. If "coins" = 5 failed and 7 has
  // now succeeded, leaving the 5 here would make SaveUnsaved write it over the 7.
  if (const auto it = unsaved_.find(key); it != unsaved_.end()) unsaved_.erase(it);
  SaveUnsaved();
}

// Needs db_ to be set, which both callers check. The map may already be empty when Save has just
// replaced the only waiting key; then only the message is logged.
void SettingsStore::SaveUnsaved() {
  while (!unsaved_.empty()) {
    const auto it = unsaved_.begin();
    // Stops at the first failure and keeps the rest. On a locked file each attempt can wait out
    // the 50 ms busy timeout, so trying ten values could take half a second.
    if (!db_->Write(it->first, it->second).empty()) return;
    unsaved_.erase(it);
  }
  Log::Info("settings store " + Name() + ": the settings that could not be saved earlier are saved now");
}

std::vector<SettingsStore::Entry> SettingsStore::All() const {
  std::vector<Entry> entries;
  if (values_) {
    entries.reserve(values_->size());
    for (const auto& [key, value] : *values_) entries.push_back({key, value});
    return entries;
  }
  std::map<std::string, Value, std::less<>> merged;
  if (db_) {
    auto rows = db_->ReadAll();
    if (!rows) {
      // After a failed listing the merge goes on with no rows, so the result holds just the
      // waiting values.
      Log::Warning("settings store " + Name() + ": cannot list the settings (" + rows.error() + ")");
    } else if (unsaved_.empty()) {
      // The common case: already sorted by the database.
      entries.reserve(rows->size());
      for (auto& [key, value] : *rows) entries.push_back({std::move(key), std::move(value)});
      return entries;
    } else {
      for (auto& [key, value] : *rows) merged.emplace(std::move(key), std::move(value));
    }
  }
  // Waiting values go in last and replace the file's rows, the same precedence as in Lookup. The
  // map also keeps the result sorted by key.
  for (const auto& [key, value] : unsaved_) merged.insert_or_assign(key, value);
  entries.reserve(merged.size());
  for (auto& [key, value] : merged) entries.push_back({key, std::move(value)});
  return entries;
}

}  // namespace engine
