// The store under real faults: a writer killed mid-write, damaged files, a locked file and a
// write that another process blocks.
#include <csignal>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/store/SettingsStore.h"
#include "StoreTestSupport.h"

using namespace engine;
using storetest::AllOf;
using storetest::Entries;
using storetest::ReadBytes;
using storetest::WriteBytes;
namespace fs = std::filesystem;

namespace {

// Damages or blocks a real settings file, opens SettingsStore on it and checks what survives, both
// in that session and after a reopen. The killed-writer test compares the stored count with what a
// forked child reported through a pipe. The damage cases plant a bad file and expect it to be
// moved aside byte for byte, while the lock cases hold the file through a second SQLite
// connection. The tests share the fixture's file path and its errors list, which is cleared
// between a session expected to complain and a reopen that must be quiet.
class StoreFaults : public storetest::StoreTest {
 protected:
  /// Everything in the folder named like a file kept aside.
  std::vector<fs::path> KeptAside() const {
    // regex_match needs the whole name to fit, so a "-wal" file kept beside a database is not
    // counted and one damaged store gives one entry.
    static const std::regex name(R"(settings\.db\.damaged-\d{8}-\d{6})");
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(dir))
      if (std::regex_match(entry.path().filename().string(), name)) kept.push_back(entry.path());
    return kept;
  }
};

// In the child: counts "n" up from what the store holds, reporting each value on `reportFd`
// once SetInt has returned. Runs until killed.
[[noreturn]] void CountUntilKilled(const fs::path& file, int reportFd) {
  auto store = SettingsStore::Open(file);
  // Resumes one above the stored value, so the sequence runs on without gaps from one killed child
  // to the next.
  for (int32_t i = store->GetInt("n") + 1;; ++i) {
    store->SetInt("n", i);
    // Reported only after SetInt returns, so a number in the pipe stands for a finished write.
    // _exit skips the test framework's exit handlers in the forked copy, and the parent then sees
    // a child that was not ended by a signal.
    if (write(reportFd, &i, sizeof i) != sizeof i) _exit(1);
  }
}

TEST_F(StoreFaults, AWriterKilledMidWritesLosesAtMostTheWriteInFlight) {
  {
    // Scoped so that the store is closed before the fork: an SQLite connection must not be carried
    // into a child process.
    auto store = SettingsStore::Open(file);
    store->SetString("name", "Ana");
    store->SetInt("level", 7);
  }
  int32_t n = 0;
  // Kills at open, after one write, and deep enough in that WAL checkpoints are under way.
  for (const int reports : {0, 1, 300, 1100, 2600}) {
    SCOPED_TRACE("killed after " + std::to_string(reports) + " reported writes");
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      close(fds[0]);
      CountUntilKilled(file, fds[1]);
    }
    // The parent must drop its own copy of the write end, or the draining loop below would never
    // see end of file once the child is dead.
    close(fds[1]);
    int32_t reported = n;
    int32_t value = 0;
    for (int seen = 0; seen < reports && read(fds[0], &value, sizeof value) == sizeof value; ++seen) reported = value;
    kill(child, SIGKILL);
    int status = 0;
    // Waiting until the child is gone means the pipe gains no more values and its file locks are
    // released before the store is reopened.
    waitpid(child, &status, 0);
    while (read(fds[0], &value, sizeof value) == sizeof value) reported = value;  // still in the pipe
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped on its own";

    auto store = SettingsStore::Open(file);
    EXPECT_FALSE(store->recoveredFromDamage());
    n = store->GetInt("n");
    EXPECT_GE(n, reported) << "a write that returned was lost";
    // The kill can land after a commit but before its report. With 300 as the last report, 300 or
    // 301 may be stored; 299 would be a lost write.
    EXPECT_LE(n, reported + 1) << "a value the child never wrote";
    EXPECT_EQ(store->GetString("name"), "Ana");
    EXPECT_EQ(store->GetInt("level"), 7);
  }
  // Each round adds at least its number of reports to n, and 0 + 1 + 300 + 1100 + 2600 is 4001.
  EXPECT_GE(n, 4000);
  EXPECT_TRUE(KeptAside().empty());
  EXPECT_TRUE(errors.empty());
}

struct DamageCase {
  const char* name;
  std::function<void(const fs::path&)> make;
  friend void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }
};

std::string RandomBytes(size_t count) {
  // The fixed seed gives the same bytes on every run.
  std::mt19937 random(7);
  std::string bytes(count, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xff);
  return bytes;
}

void TruncatedDatabase(const fs::path& file) {
  {
    auto store = SettingsStore::Open(file);
    for (int i = 0; i < 300; ++i) store->SetString("key" + std::to_string(i), std::string(100, 'x'));
  }
  // Read once the store is closed, since SQLite may hold recent pages only in the WAL until the
  // last connection checkpoints it.
  const std::string bytes = ReadBytes(file);
  ASSERT_GT(bytes.size(), 16384u);
  // A database is a whole number of pages, so half of it less 100 bytes ends inside a page. For
  // 40960 bytes the cut is at 20380, which leaves the file header intact.
  WriteBytes(file, bytes.substr(0, bytes.size() / 2 - 100));
}

// A database cut short beside the WAL of a session that never checkpointed (the WAL goes
// aside with it: replayed into the fresh store, it would damage that one too).
void TruncatedBesideItsWal(const fs::path& file) {
  const fs::path source = file.parent_path() / "source.db";
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(source.c_str(), &db), SQLITE_OK);
  auto exec = [db](const std::string& sql) {
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  };
  // With automatic checkpoints off, later changes stay in the WAL until the explicit checkpoint
  // below.
  exec("PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
       "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID");
  for (int i = 0; i < 300; ++i) exec("INSERT INTO settings VALUES ('key" + std::to_string(i) + "', zeroblob(100))");
  // Moves the 300 rows into the main file and empties the WAL, so the WAL copied later holds just
  // the update that follows.
  exec("PRAGMA wal_checkpoint(TRUNCATE)");
  exec("UPDATE settings SET value = 1 WHERE key = 'key7'");
  const std::string bytes = ReadBytes(source);
  ASSERT_GT(bytes.size(), 16384u);
  WriteBytes(file, bytes.substr(0, bytes.size() / 2 - 100));
  // Copied while db is still open, because closing the last connection would checkpoint the WAL
  // and delete it. The += joins the suffix to the file name, where / would make a path below it.
  fs::copy_file(fs::path(source) += "-wal", fs::path(file) += "-wal");
  sqlite3_close(db);
  fs::remove(source);
}

// A folder's contents, or a file's bytes.
std::string Contents(const fs::path& path) {
  // Flattening a folder lets one string comparison serve both kinds: FolderInTheWay becomes
  // "notes.txt:not settings".
  if (!fs::is_directory(path)) return ReadBytes(path);
  std::string all;
  for (const auto& entry : fs::directory_iterator(path))
    all += entry.path().filename().string() + ":" + ReadBytes(entry);
  return all;
}

class DamagedFiles : public StoreFaults, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFiles, AreKeptAsideAndAFreshStoreTakesTheirPlace) {
  GetParam().make(file);
  // Taken before Open, which moves the damaged file away and puts a new one at the same path.
  const std::string original = Contents(file);

  {
    auto store = SettingsStore::Open(file);
    EXPECT_TRUE(store->recoveredFromDamage());
    EXPECT_EQ(store->path(), file);
    EXPECT_TRUE(ErrorMentions(file.string())) << "no error names the damaged file";
    EXPECT_TRUE(AllOf(*store).empty());
    store->SetInt("level", 3);
    EXPECT_EQ(store->GetInt("level"), 3);
  }
  const auto kept = KeptAside();
  ASSERT_EQ(kept.size(), 1u);
  const std::string keptContents = Contents(kept[0]);
  // Compared inside EXPECT_TRUE so that a failure prints two sizes instead of kilobytes of binary
  // data.
  EXPECT_TRUE(keptContents == original) << "kept " << keptContents.size() << " bytes of " << original.size();
  EXPECT_EQ(fs::exists(fs::path(kept[0]) += "-wal"), std::string(GetParam().name) == "TruncatedBesideItsWal")
      << "the WAL goes with the file it belongs to";

  errors.clear();
  auto store = SettingsStore::Open(file);
  EXPECT_FALSE(store->recoveredFromDamage());
  EXPECT_EQ(AllOf(*store), (Entries{{"level", 3}}));
  EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedFiles,
    ::testing::Values(DamageCase{"RandomBytes", [](const fs::path& f) { WriteBytes(f, RandomBytes(16384)); }},
                      DamageCase{"TruncatedDatabase", TruncatedDatabase},
                      DamageCase{"TruncatedBesideItsWal", TruncatedBesideItsWal},
                      DamageCase{"TextFile", [](const fs::path& f) { WriteBytes(f, "music=on\nsound=off\n"); }},
                      DamageCase{"FolderInTheWay",
                                 [](const fs::path& f) {
                                   fs::create_directory(f);
                                   WriteBytes(f / "notes.txt", "not settings");
                                 }}),
    [](const ::testing::TestParamInfo<DamageCase>& p) { return std::string(p.param.name); });

// Another connection to the same file, for holding locks the way a second process would.
class OtherConnection {
 public:
  explicit OtherConnection(const fs::path& file) { EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK); }
  ~OtherConnection() { sqlite3_close(db_); }
  void Exec(const char* sql) {
    EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
  }

 private:
  sqlite3* db_ = nullptr;
};

TEST_F(StoreFaults, ALockedFileIsLeftAloneAndTheSessionRunsInMemory) {
  // The temporary store closes at the end of this statement, leaving no connection of ours when
  // the holder takes its lock.
  SettingsStore::Open(file)->SetInt("level", 4);
  {
    OtherConnection holder(file);
    // In WAL mode BEGIN EXCLUSIVE alone still lets others read; the exclusive locking mode shuts
    // them out as well.
    holder.Exec("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;");
    auto store = SettingsStore::Open(file);
    EXPECT_FALSE(store->recoveredFromDamage());
    EXPECT_EQ(store->path(), fs::path());
    EXPECT_TRUE(ErrorMentions(file.string()));
    store->SetInt("coins", 9);
    EXPECT_EQ(store->GetInt("coins"), 9);
    holder.Exec("COMMIT");
  }
  EXPECT_TRUE(KeptAside().empty());
  errors.clear();
  auto store = SettingsStore::Open(file);
  // The coins written during the locked session lived in memory only, so the file still has just
  // its earlier entry.
  EXPECT_EQ(AllOf(*store), (Entries{{"level", 4}}));
  EXPECT_TRUE(errors.empty());
}

TEST_F(StoreFaults, AWriteAnotherWriterBlocksStaysReadableAndIsSavedByTheNextWrite) {
  auto store = SettingsStore::Open(file);
  store->SetInt("coins", 10);
  {
    OtherConnection writer(file);
    // Takes the write lock but leaves readers free, so the store can open no write transaction
    // until the ROLLBACK.
    writer.Exec("BEGIN IMMEDIATE");
    store->SetInt("coins", 25);
    EXPECT_TRUE(ErrorMentions("coins"));
    EXPECT_EQ(store->GetInt("coins"), 25);
    EXPECT_EQ(AllOf(*store), (Entries{{"coins", 25}}));
    writer.Exec("ROLLBACK");
  }
  // This write has to carry the blocked coins value with it; the reopen after the reset shows that
  // both reached the file.
  store->SetInt("level", 2);
  store.reset();
  EXPECT_EQ(AllOf(*SettingsStore::Open(file)), (Entries{{"coins", 25}, {"level", 2}}));
}

}  // namespace
