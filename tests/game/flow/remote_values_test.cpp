// Remote values as the game reads them: the shipped default until a fetch stored a value,
// the stored value after, and an undeclared key as nothing (with a warning).
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/store/SettingsStore.h"
#include "game/sdk/remote/TS_Data.h"
#include "game/sdk/remote/TS_RemoteConfig.h"

namespace flowtest {
namespace {

using TessaroSDK::TS_Data;

// Feeds the remote value reader a small set of defaults from a temporary content folder and an
// in-memory store, and collects what the log reports as a problem. SetUp points the engine's
// content root, store and log at this fixture, and TearDown takes them back before its members go.
// The first test reads the defaults, stores values under the same keys as a fetch would, and reads
// again. The last test turns to the shipped content instead.
class RemoteValuesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder carries the test's name, so tests that run at the same time do not write into
    // each other's files.
    content = std::filesystem::temp_directory_path() /
              ("lumora-remote-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(content / "RemoteConfig");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the first read. The type COLOR is not accepted, which makes the last entry the broken
    // one.
    std::ofstream(content / "RemoteConfig/RemoteConfigData.json") << R"({"data": [
      {"VariableName": "flag", "Type": "BOOLEAN", "DefaultValue": "True"},
      {"VariableName": "off", "Type": "BOOLEAN", "DefaultValue": "false"},
      {"VariableName": "count", "Type": "NUMBER", "DefaultValue": "7"},
      {"VariableName": "name", "Type": "STRING", "DefaultValue": "abc"},
      {"VariableName": "bad", "Type": "COLOR", "DefaultValue": "red"}
    ]})";
    engine::Resources::SetContentRoot(content);
    engine::Store::SetCurrent(store.get());
    engine::Log::SetConsoleLevel(engine::LogLevel::ERROR);
    token = engine::Log::AddListener([this](engine::LogLevel level, std::string_view line) {
      if (level != engine::LogLevel::LINE && level != engine::LogLevel::INFO) problems.emplace_back(line);
    });
  }
  void TearDown() override {
    // The listener holds a pointer to this fixture and must be gone before the fixture is.
    engine::Log::RemoveListener(token);
    engine::Store::SetCurrent(nullptr);
    engine::Resources::SetContentRoot(LUMORA_CONTENT_DIR);
    std::filesystem::remove_all(content);
  }

  engine::Runtime runtime;
  std::unique_ptr<engine::SettingsStore> store = engine::SettingsStore::InMemory();
  std::filesystem::path content;
  std::vector<std::string> problems;
  int token = 0;
};

TEST_F(RemoteValuesTest, DefaultsUntilAFetchStoresAValue) {
  EXPECT_TRUE(TS_Data::GetBoolData("flag")) << "\"True\" in any letter case is on";
  EXPECT_FALSE(TS_Data::GetBoolData("off"));
  EXPECT_EQ(TS_Data::GetIntData("count"), 7);
  EXPECT_EQ(TS_Data::GetIntData("flag"), 1);
  EXPECT_EQ(TS_Data::GetStringData("name"), "abc");

  engine::Store::SetInt("flag", 0);
  engine::Store::SetInt("count", 12);
  engine::Store::SetString("name", "xyz");
  EXPECT_FALSE(TS_Data::GetBoolData("flag"));
  EXPECT_EQ(TS_Data::GetIntData("count"), 12);
  EXPECT_EQ(TS_Data::GetStringData("name"), "xyz");
  ASSERT_EQ(problems.size(), 1u) << "only the broken entry is reported";
  // The index counts from zero: data[4] is the fifth entry.
  EXPECT_NE(problems[0].find("data[4]: bad: Type"), std::string::npos) << problems[0];
}

TEST_F(RemoteValuesTest, UndeclaredKeysReadAsNothingWithAWarning) {
  EXPECT_EQ(TS_Data::GetIntData("missing"), 0);
  EXPECT_FALSE(TS_Data::GetBoolData("bad")) << "a broken entry is left out";
  EXPECT_EQ(TS_Data::GetStringData("missing"), std::nullopt);
  const std::string warning = "====> Tessaro SDK: Fetching Remote Config Data Key missing not found!";
  // The integer read and the string read of "missing" give the two matches; the whole line is
  // compared, so a report about "bad" does not count.
  EXPECT_EQ(std::count(problems.begin(), problems.end(), warning), 2);
}

TEST_F(RemoteValuesTest, ShippedDefaultsDeclareEveryKeyTheGameReads) {
  // SetUp has pointed the root at the temporary folder, so it has to change before Shared() is
  // asked, or the small test set would be checked instead.
  engine::Resources::SetContentRoot(LUMORA_CONTENT_DIR);
  using Type = TessaroSDK::RemoteConfigData::DATA_TYPE;
  const std::pair<const char*, Type> keys[] = {
      {"hien_qc", Type::BOOLEAN},         {"show_inter", Type::BOOLEAN},
      {"show_inter_ads_loading", Type::BOOLEAN}, {"ads_interval", Type::NUMBER},
      {"ads_local_show", Type::NUMBER},   {"resume_ads", Type::BOOLEAN},
      {"show_collap_ad", Type::BOOLEAN},  {"time_reload_collap_ad", Type::NUMBER},
      {"show_native", Type::BOOLEAN},     {"show_open_ads", Type::BOOLEAN},
      {"show_open_ads_first_open", Type::BOOLEAN}, {"is_mrec_admob", Type::NUMBER},
      {"rating_popup", Type::BOOLEAN},    {"rating_location", Type::NUMBER}};
  const auto* config = TessaroSDK::TS_RemoteConfig::Shared();
  ASSERT_NE(config, nullptr);
  for (const auto& [key, type] : keys) {
    const auto* entry = config->Find(key);
    ASSERT_NE(entry, nullptr) << key;
    EXPECT_EQ(entry->Type, type) << key;
  }
  EXPECT_TRUE(problems.empty()) << problems.front();
}

}  // namespace
}  // namespace flowtest
