/*
 * Routes the static Store calls to one process-wide SettingsStore through a raw pointer. Each read
 * and write asks Current() afresh, so SetCurrent redirects all callers at once.
 */
#include <cassert>

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"

namespace engine {
namespace {

// Not owned: whoever destroys the registered store must clear or replace this first.
SettingsStore* current = nullptr;

}  // namespace

void Store::SetCurrent(SettingsStore* store) { current = store; }

bool Store::HasCurrent() { return current != nullptr; }

SettingsStore& Store::Current() {
  assert(current && "no settings store is set: the app calls Store::SetCurrent at start-up");
  // Reached only where assert is compiled out. The static local is built once, so later calls
  // share its values until a real store is set.
  if (!current) {
    // Release builds carry on rather than crash; nothing set here outlives the run.
    static const std::unique_ptr<SettingsStore> stray = [] {
      Log::Error("settings store: none is set; using one in memory");
      return SettingsStore::InMemory();
    }();
    return *stray;
  }
  return *current;
}

int32_t Store::GetInt(std::string_view key, int32_t fallback) { return Current().GetInt(key, fallback); }

std::string Store::GetString(std::string_view key, std::string_view fallback) {
  return Current().GetString(key, fallback);
}

void Store::SetInt(std::string_view key, int32_t value) { Current().SetInt(key, value); }

void Store::SetString(std::string_view key, std::string_view value) { Current().SetString(key, value); }

bool Store::HasKey(std::string_view key) { return Current().HasKey(key); }

}  // namespace engine
