// Helpers for the settings-store tests: a fresh folder per test and a log recorder.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"

namespace storetest {

namespace fs = std::filesystem;

using Entries = std::vector<std::pair<std::string, std::variant<int32_t, std::string>>>;

inline Entries AllOf(const engine::SettingsStore& store) {
  Entries out;
  for (const auto& e : store.All()) out.emplace_back(e.key, e.value);
  return out;
}

inline std::string ReadBytes(const fs::path& path) {
  std::error_code ec;
  std::string bytes(static_cast<size_t>(fs::file_size(path, ec)), '\0');
  if (ec) return {};
  std::ifstream in(path, std::ios::binary);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

inline void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

/// A test's own folder under the system's temporary folder, removed afterwards; `file` is
/// where its store lives. Records every log line while it exists.
class StoreTest : public ::testing::Test {
 protected:
  StoreTest() {
    std::string pattern = (fs::temp_directory_path() / "lumora-store-XXXXXX").string();
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot make a temporary folder";
    dir = pattern;
    file = dir / "settings.db";
    listener = engine::Log::AddListener([this](engine::LogLevel level, std::string_view message) {
      if (level == engine::LogLevel::ERROR) errors.emplace_back(message);
    });
  }
  ~StoreTest() override {
    engine::Log::RemoveListener(listener);
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  /// Whether some logged error contains `text`.
  bool ErrorMentions(const std::string& text) const {
    for (const auto& e : errors)
      if (e.find(text) != std::string::npos) return true;
    return false;
  }

  fs::path dir;
  fs::path file;
  std::vector<std::string> errors;

 private:
  int listener = 0;
};

}  // namespace storetest
