/*
 * Checks that settings stores, in memory and on file, return what was written, fall back when a
 * key is missing or holds the other type, and keep values across closing and reopening. Stores
 * opened on one file share their data, so the tests write through one and read through another,
 * and use a separate SQLite connection to see what reached the file. The last test puts stores
 * behind the Store facade and lets a component read and write through whichever is current.
 */
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/store/SettingsStore.h"
#include "StoreTestSupport.h"

using namespace engine;
using storetest::AllOf;
using storetest::Entries;
namespace fs = std::filesystem;

namespace {

class SettingsStoreTest : public storetest::StoreTest {};

TEST_F(SettingsStoreTest, MissingKeysAndKeysOfTheOtherTypeGiveTheFallback) {
  std::unique_ptr<SettingsStore> stores[] = {SettingsStore::InMemory(), SettingsStore::Open(file)};
  for (auto& store : stores) {
    SCOPED_TRACE(store->path().empty() ? "in memory" : "on file");
    EXPECT_EQ(store->GetInt("LRX_LEVEL"), 0);
    EXPECT_EQ(store->GetInt("LRX_LEVEL", 1), 1);
    EXPECT_EQ(store->GetString("PLAYER_NAME", "Guest"), "Guest");
    EXPECT_FALSE(store->HasKey("LRX_LEVEL"));

    store->SetInt("LRX_LEVEL", 3);
    store->SetString("PLAYER_NAME", "Ana");
    EXPECT_EQ(store->GetString("LRX_LEVEL", "none"), "none");
    EXPECT_EQ(store->GetInt("PLAYER_NAME", -1), -1);
    EXPECT_TRUE(store->HasKey("LRX_LEVEL"));
    EXPECT_TRUE(store->HasKey("PLAYER_NAME"));
    EXPECT_EQ(store->GetInt("LRX_LEVEL", 1), 3);
  }
  // Asking for a missing key or for the wrong type is ordinary use and must not be logged as an
  // error.
  EXPECT_TRUE(errors.empty());
}

TEST_F(SettingsStoreTest, ValuesSurviveClosingAndReopeningAndListSortedByKey) {
  // The explicit length keeps the zero byte; built from the literal alone, the string would end
  // after "a".
  const std::string withZero("a\0b", 3);
  {
    auto store = SettingsStore::Open(file);
    EXPECT_EQ(store->path(), file);
    // Stores of one file share what they read, so one that looked before sees a write at once.
    auto other = SettingsStore::Open(file);
    EXPECT_EQ(other->GetInt("alpha", 1), 1);
    store->SetInt("zeta", std::numeric_limits<int32_t>::max());
    store->SetString("Sound Volume", "");
    store->SetInt("alpha", std::numeric_limits<int32_t>::min());
    store->SetString("name", "\xC3\x85sa \xE2\x98\x83");
    store->SetString("blob", withZero);
    store->SetInt("alpha", -5);
    EXPECT_EQ(other->GetInt("alpha"), -5);
  }
  // Both earlier stores are closed by now, so these values have to come from the file.
  auto store = SettingsStore::Open(file);
  EXPECT_FALSE(store->recoveredFromDamage());
  // The order is by bytes, so the capital S sorts before the lower-case keys. "alpha" was written
  // twice and is listed once, with its last value.
  const Entries expected = {
      {"Sound Volume", std::string()},
      {"alpha", -5},
      {"blob", withZero},
      {"name", std::string("\xC3\x85sa \xE2\x98\x83")},
      {"zeta", std::numeric_limits<int32_t>::max()},
  };
  EXPECT_EQ(AllOf(*store), expected);
  EXPECT_EQ(store->GetString("blob"), withZero);
  EXPECT_TRUE(errors.empty());
}

TEST_F(SettingsStoreTest, ASetOfTheOtherTypeReplacesTheValue) {
  {
    auto store = SettingsStore::Open(file);
    store->SetInt("skin", 2);
    store->SetString("skin", "gold");
    EXPECT_EQ(store->GetInt("skin", -1), -1);
    EXPECT_EQ(store->GetString("skin"), "gold");
    store->SetInt("skin", 5);
  }
  auto store = SettingsStore::Open(file);
  // A single entry shows that the number replaced the text under the same key and was not stored
  // beside it.
  EXPECT_EQ(AllOf(*store), (Entries{{"skin", 5}}));
  EXPECT_EQ(store->GetString("skin", "none"), "none");
}

// What the file itself holds under `key`, read past every store (SQLite's own connection).
std::string RawValue(const fs::path& file, const char* key) {
  sqlite3* db = nullptr;
  std::string value = "(none)";
  // Read-only, so a missing file is not created by looking into it.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1", -1, &select, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(select, 1, key, -1, SQLITE_STATIC);
      // SQLite turns a stored integer into text here, so 5 reads as "5". The text belongs to the
      // statement and is copied before the statement is finalized.
      if (sqlite3_step(select) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
    }
    sqlite3_finalize(select);
  }
  // Needed even after a failed open, since SQLite usually hands out a connection in that case too.
  sqlite3_close(db);
  return value;
}

TEST_F(SettingsStoreTest, ReadsComeFromMemoryButEveryWriteIsInTheFileAtOnce) {
  auto store = SettingsStore::Open(file);
  store->SetInt("coins", 5);
  EXPECT_EQ(RawValue(file, "coins"), "5") << "written before SetInt returned";
  auto other = SettingsStore::Open(file);
  EXPECT_EQ(other->GetInt("coins"), 5);
  other->SetInt("coins", 6);
  other->SetString("name", "Ana");
  EXPECT_EQ(store->GetInt("coins"), 6) << "a store of the same file sees the other's write";
  EXPECT_EQ(store->GetString("name"), "Ana");
  EXPECT_TRUE(store->HasKey("name"));
  store->SetString("coins", "many");
  EXPECT_EQ(other->GetInt("coins", -1), -1) << "the type changed for both";
  EXPECT_EQ(RawValue(file, "coins"), "many");
  other.reset();
  EXPECT_EQ(AllOf(*store), (Entries{{"coins", std::string("many")}, {"name", std::string("Ana")}}));
  // The last store of the file goes away here, and the values held in memory with it, so the
  // update below can be seen by the next Open.
  store.reset();

  // Changed while no store had it open: the next open reads the file as it is now.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "UPDATE settings SET value = 42 WHERE key = 'coins'", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  EXPECT_EQ(SettingsStore::Open(file)->GetInt("coins"), 42);
  EXPECT_TRUE(errors.empty());
}

// Reads the level the way game code does, through the facade, and marks what it saw.
class LevelReader : public Component {
 public:
  // Differs from both the fallback 1 and the stored 4, so a Start that did not run would be
  // noticed.
  int32_t level = -1;
  void Start() override {
    level = Store::GetInt("LRX_LEVEL", 1);
    Store::SetInt("LRX_SEEN", level);
  }
};

TEST(StoreFacade, ComponentsReachTheCurrentStore) {
  Runtime runtime;
  auto saved = SettingsStore::InMemory();
  auto fresh = SettingsStore::InMemory();
  saved->SetInt("LRX_LEVEL", 4);

  // The facade is given a plain pointer and the test keeps ownership, so the store must outlive
  // its time as the current one.
  Store::SetCurrent(saved.get());
  auto* first = GameObject::Create("First")->AddComponent<LevelReader>();
  runtime.Frame(1.0 / 60);
  EXPECT_EQ(first->level, 4);
  EXPECT_EQ(saved->GetInt("LRX_SEEN"), 4);

  Store::SetCurrent(fresh.get());
  auto* second = GameObject::Create("Second")->AddComponent<LevelReader>();
  runtime.Frame(1.0 / 60);
  // The fresh store has no level, so the reader gets its own fallback of 1.
  EXPECT_EQ(second->level, 1);
  EXPECT_EQ(fresh->GetInt("LRX_SEEN"), 1);
  EXPECT_EQ(saved->GetInt("LRX_SEEN"), 4) << "the earlier store is no longer written";

  // Detached while both stores still exist; they are destroyed when the test returns, and the
  // facade would otherwise keep a dangling pointer.
  Store::SetCurrent(nullptr);
  EXPECT_FALSE(Store::HasCurrent());
}

}  // namespace
