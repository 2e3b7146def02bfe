// The tuning asset: the shipped file loads whole through GameData, its skin catalogues keep
// the numbering the game relies on, and a broken file is refused with an error that names
// the file and the field while the game plays on with the built-in tuning.
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/content/Reflect.h"
#include "engine/content/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/store/SettingsStore.h"
#include "game/core/Config.h"
#include "game/core/GameConfig.h"
#include "game/core/GameData.h"

using namespace Lumora;
using nlohmann::json;

namespace {

// The fields of the tuning asset, in their declared order.
const std::vector<std::string> kFields = {
    "timeStartAttackMelee", "timeStartAttackRange", "timeDistanceAttackMelee", "timeDistanceAttackRange",
    "moveSpeed", "speedRopeNear", "distanceRopeFar", "speedRopeFar", "timeSlomotionWhenFly", "slowingFactor",
    "slowKillEnemyFactor", "weaponSpeedFly", "timeMaxCharacterMove", "timeMaxRopeMove", "pullSpeed", "kickSpeed",
    "forceEnemyWhenKill", "timeShowLightingTrap", "timeHideLightingTrap", "timeSlowmotionWhenKill", "skinDataMain",
    "skinDataXmas", "velocityFail", "speedMoveOnPlane", "timeHoverNoFly", "timeCameraShake", "distanCheckAttackEnemy",
    "scaleThrowWeaponFactor", "distanBonusWeaponFly", "levelUnlockXmas", "timeOnHit", "timeBotPreAttack",
    "timeShowBotDie", "timeBossAttack", "bombSpeed1", "bombSpeed2"};

// Runs each test against the shipped content folder, an in-memory store and a collector of error
// lines. A test that needs its own asset moves the content root to a temp folder, and TearDown
// undoes that.
class GameConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Store::SetCurrent(store.get());
    engine::Resources::SetContentRoot(LUMORA_CONTENT_DIR);
    listener = engine::Log::AddListener([this](engine::LogLevel level, std::string_view line) {
      if (level == engine::LogLevel::ERROR) errors.emplace_back(line);
    });
  }
  // The content root is global, so it is put back even for tests that never moved it. Removal of
  // the temp folder takes an error code, so a failure there does not throw; for a test that wrote
  // nothing the path is empty and nothing is removed.
  void TearDown() override {
    engine::Log::RemoveListener(listener);
    engine::Store::SetCurrent(nullptr);
    engine::Resources::SetContentRoot(LUMORA_CONTENT_DIR);
    std::error_code ec;
    std::filesystem::remove_all(tempRoot, ec);
  }

  // Parsed anew on every call, so a caller can damage its copy without affecting the next one.
  static json Shipped() {
    std::ifstream in(std::string(LUMORA_CONTENT_DIR) + "/GameConfig.json");
    return json::parse(in);
  }

  /// A GameData as the scene loader makes it: from the type registry, "config" read from JSON.
  GameData* CreateGameData(const std::string& asset) {
    const engine::TypeInfo* type = engine::TypeRegistry::Instance().Find("GameData");
    // EXPECT and not ASSERT, because a fatal assertion needs a function returning void. The checks
    // on type and field that follow keep a failed lookup from being dereferenced.
    EXPECT_NE(type, nullptr);
    const engine::FieldInfo* field = type ? type->FindField("config") : nullptr;
    EXPECT_NE(field, nullptr);
    if (!field) return nullptr;
    engine::GameObject* go = engine::GameObject::Create("GameData");
    // The object is inactive while the component is added, so Awake cannot run before "config"
    // holds the asset name.
    go->SetActive(false);
    auto* data = static_cast<GameData*>(go->AddComponent(type->create()));
    // A read error in the field fails the test at once. References are ignored because "config" is
    // a plain string here.
    struct Ctx final : engine::ReadContext {
      void Error(std::string message) override { ADD_FAILURE() << message; }
      void DeferReference(const json&, std::function<bool(engine::Object*)>, std::string) override {}
    } ctx;
    field->read(*data, json(asset), ctx);
    go->SetActive(true);  // Awake loads the asset
    return data;
  }

  /// Writes `config` as "<temp>/<asset>.json" and makes the temp folder the content root.
  void WriteAsset(const std::string& asset, const std::string& text) {
    // The folder carries the test's name, so different tests do not write into each other's files.
    tempRoot = std::filesystem::temp_directory_path() /
               ("lumora_game_core_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // The asset name may hold a folder of its own: for "Tuning/Distinct" this creates "Tuning"
    // below the temp root.
    std::filesystem::create_directories((tempRoot / asset).parent_path());
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before anything loads it.
    std::ofstream(tempRoot / (asset + ".json")) << text;
    engine::Resources::SetContentRoot(tempRoot);
  }

  engine::Runtime runtime;
  std::unique_ptr<engine::SettingsStore> store = engine::SettingsStore::InMemory();
  std::vector<std::string> errors;
  std::filesystem::path tempRoot;
  int listener = 0;
};

TEST_F(GameConfigTest, ShippedAssetLoadsEveryFieldAndEachPropertyReadsItsOwn) {
  const json file = Shipped();
  std::vector<std::string> keys;
  for (auto it = file.begin(); it != file.end(); ++it) keys.push_back(it.key());
  // Comparing as sets catches both directions: a field missing from the shipped file and one that
  // the list above does not know.
  EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()), std::set<std::string>(kFields.begin(), kFields.end()));

  GameData* shipped = CreateGameData("GameConfig");
  ASSERT_EQ(GameData::data, shipped);
  runtime.RunFrames(2);
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(GameData::LevelUnlockXmas(), file["levelUnlockXmas"].get<std::vector<int32_t>>());
  ASSERT_EQ(GameData::SkinDataMain().size(), file["skinDataMain"].size());
  for (size_t i = 0; i < file["skinDataMain"].size(); ++i) {
    EXPECT_EQ(GameData::SkinDataMain()[i].skinID, file["skinDataMain"][i]["skinID"].get<int32_t>());
    EXPECT_EQ(GameData::SkinDataMain()[i].levelUnlockSkin, file["skinDataMain"][i]["levelUnlockSkin"].get<int32_t>());
  }
  // The shipped instance is destroyed, and a frame run, before the second one is created, so the
  // static getters below can only answer from the new asset.
  engine::Destroy(shipped->gameObject());
  runtime.RunFrames(1);

  // Every number different (and a valid time scale, k / 64), so a property reading a
  // neighbour's field shows.
  json distinct = file;
  int k = 0;
  // The first field becomes 1/64 = 0.015625, the next 2/64. At most 33 fields are numbers, so
  // every value stays below 1, as the time scales require. Lists and numbers written without a
  // fraction are left as they are.
  for (const std::string& field : kFields)
    if (distinct[field].is_number_float()) distinct[field] = ++k / 64.0;
  // This field takes only whole numbers, so it cannot get a k / 64 value. 1000 is far from all of
  // those and still tells it apart.
  distinct["forceEnemyWhenKill"] = 1000;
  WriteAsset("Tuning/Distinct", distinct.dump());
  CreateGameData("Tuning/Distinct");
  EXPECT_TRUE(errors.empty()) << errors.front();

  // Getters of different number types are all widened to double, so one table can hold them.
  struct Property {
    const char* field;
    std::function<double()> read;
  };
  const Property properties[] = {
      {"timeStartAttackMelee", GameData::TimeStartAttackMelee},
      {"timeStartAttackRange", GameData::TimeStartAttackRange},
      {"timeDistanceAttackMelee", GameData::TimeDistanceAttackMelee},
      {"timeDistanceAttackRange", GameData::TimeDistanceAttackRange},
      {"moveSpeed", GameData::MoveSpeed},
      {"speedRopeNear", GameData::SpeedRopeNear},
      {"distanceRopeFar", GameData::DistanceCheckRopeFar},
      {"speedRopeFar", GameData::SpeedRopeFar},
      {"timeSlomotionWhenFly", GameData::TimeSlowmotionWhenFly},
      {"slowingFactor", GameData::SlowingFactor},
      {"slowKillEnemyFactor", GameData::SlowKillEnemyFactor},
      {"weaponSpeedFly", GameData::WeaponSpeedFly},
      {"timeMaxCharacterMove", GameData::TimeMaxCharacterMove},
      {"timeMaxRopeMove", GameData::TimeMaxRopeMove},
      {"pullSpeed", GameData::PullSpeed},
      {"kickSpeed", GameData::KickSpeed},
      {"forceEnemyWhenKill", GameData::ForceEnemyWhenKill},
      {"timeShowLightingTrap", GameData::TimeShowLightingTrap},
      {"timeHideLightingTrap", GameData::TimeHideLightingTrap},
      {"timeSlowmotionWhenKill", GameData::TimeSlowmotionWhenKill},
      {"velocityFail", GameData::VelocityFail},
      {"speedMoveOnPlane", GameData::SpeedMoveOnPlane},
      {"timeHoverNoFly", GameData::TimeHoverNoFly},
      {"timeCameraShake", GameData::TimeCameraShake},
      {"distanCheckAttackEnemy", GameData::DistanCheckAttackEnemy},
      {"scaleThrowWeaponFactor", GameData::ScaleThrowWeaponFactor},
      {"distanBonusWeaponFly", GameData::DistanBonusWeaponFly},
      {"timeOnHit", GameData::TimeOnHit},
      {"timeBotPreAttack", GameData::TimeBotPreAttack},
      {"timeShowBotDie", GameData::TimeShowBotDie},
      {"timeBossAttack", GameData::TimeBossAttack},
      {"bombSpeed1", GameData::BombSpeed1},
      {"bombSpeed2", GameData::BombSpeed2},
  };
  // Exact equality is right here: multiples of 1/64 and the whole number 1000 are stored without
  // rounding in a float as well as a double.
  for (const Property& p : properties) EXPECT_EQ(p.read(), distinct[p.field].get<double>()) << p.field;
}

TEST_F(GameConfigTest, ShippedSkinCataloguesKeepTheNumberingTheGameUses) {
  GameData* data = CreateGameData("GameConfig");
  ASSERT_NE(data, nullptr);
  const auto& main = GameData::SkinDataMain();
  const auto& xmas = GameData::SkinDataXmas();

  std::vector<int32_t> mainIds;
  int32_t highestUnlock = 0;
  for (const SkinData& s : main) {
    mainIds.push_back(s.skinID);
    highestUnlock = std::max(highestUnlock, s.levelUnlockSkin);
    EXPECT_NE(s.skinType, SKIN_TYPE::EPIC) << "main skin " << s.skinID;
  }
  // The order matters as well as the content, since other checks refer to entries by index: entry
  // 6 is skin 13, the first after the gap from 7 to 12.
  EXPECT_EQ(mainIds, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 13, 14, 15, 16, 17, 18}));
  // The win bar hands out 2..6 (skin 6 at the level-14 win) and hides before it would aim at 7.
  EXPECT_EQ(main.back().levelUnlockSkin, 14);
  // Together with the line above this says that the last main skin also has the highest unlock
  // level. If another entry were higher, the two figures would differ.
  EXPECT_EQ(highestUnlock, 14);

  std::vector<int32_t> epicIds;
  for (const SkinData& s : xmas) {
    epicIds.push_back(s.skinID);
    EXPECT_EQ(s.skinType, SKIN_TYPE::EPIC) << "Christmas skin " << s.skinID;
  }
  EXPECT_EQ(epicIds, (std::vector<int32_t>{19, 20, 21, 22, 23, 24}));

  const auto& unlock = GameData::LevelUnlockXmas();
  ASSERT_EQ(unlock.size(), static_cast<size_t>(CONFIG::TOTAL_LEVEL_XMAS));
  // Strictly rising, so two Christmas levels cannot share an unlock level. Starting at 1 keeps the
  // look back at i - 1 inside the list.
  for (size_t i = 1; i < unlock.size(); ++i) EXPECT_LT(unlock[i - 1], unlock[i]) << "entry " << i;

  EXPECT_TRUE(GameConfig{}.CheckRules().empty()) << "the built-in fallback must obey the same rules";
}

// Damages the shipped file in one way at a time and checks the reason given. The file is valid
// before the damage, so the error can only come from that one change.
TEST_F(GameConfigTest, BrokenAssetIsRefusedNamingTheField) {
  struct Case {
    const char* what;
    std::function<void(json&)> damage;
    const char* error;  // a part of the error
  };
  // The first cases break the type or name of a field, the later ones break rules between values.
  // The misspelt name is added beside the correct one, so the complaint is "unknown" and not
  // "missing". Skin 18 is put into the Christmas list while the main list has it, which shows that
  // identifiers are unique across both. Erasing entry 19 removes the last of 20 unlocks and leaves
  // 19.
  const std::vector<Case> cases = {
      {"wrong type", [](json& j) { j["slowingFactor"] = "slow"; }, "field \"slowingFactor\": expected a number"},
      {"fraction for an integer", [](json& j) { j["forceEnemyWhenKill"] = 40.5; },
       "field \"forceEnemyWhenKill\": expected a whole number"},
      {"misspelt name", [](json& j) { j["timeSlowmotionWhenFly"] = j["timeSlomotionWhenFly"]; },
       "field \"timeSlowmotionWhenFly\": unknown"},
      {"unknown rarity", [](json& j) { j["skinDataMain"][3]["skinType"] = "LEGENDARY"; },
       "field \"skinDataMain\": [3]: field \"skinType\""},
      {"rarity out of range", [](json& j) { j["skinDataMain"][3]["skinType"] = 7; }, "7 is not NORMAL (0)"},
      {"skin without identifier", [](json& j) { j["skinDataXmas"][2].erase("skinID"); },
       "field \"skinDataXmas\": [2]: field \"skinID\": missing"},
      {"epic skin of another rarity", [](json& j) { j["skinDataXmas"][0]["skinType"] = "RARE"; },
       "skinDataXmas[0] (skin 19): a Christmas skin must be EPIC"},
      {"skin in the unused 7..12", [](json& j) { j["skinDataMain"][6]["skinID"] = 7; }, "skin identifiers must be 1 to 6"},
      {"skin listed twice", [](json& j) { j["skinDataXmas"][5]["skinID"] = 18; }, "skin 18 is already listed"},
      {"win bar past the main skins", [](json& j) { j["skinDataMain"][11]["levelUnlockSkin"] = 15; },
       "skin bar would aim at skin 7 at level 15"},
      {"last main skin not the highest", [](json& j) { j["skinDataMain"][2]["levelUnlockSkin"] = 20; },
       "skinDataMain[2] (skin 3): levelUnlockSkin 20 is above the last main skin's (14)"},
      {"too few Christmas unlocks", [](json& j) { j["levelUnlockXmas"].erase(19); }, "levelUnlockXmas: 19 entries"},
      {"Christmas unlocks not rising", [](json& j) { j["levelUnlockXmas"][4] = 2; }, "levelUnlockXmas[4]: 2 must be above"},
      {"zero speed", [](json& j) { j["moveSpeed"] = 0; }, "field \"moveSpeed\": 0.000000 must be above 0"},
      {"time scale above 1", [](json& j) { j["slowKillEnemyFactor"] = 1.5; }, "field \"slowKillEnemyFactor\""},
  };
  const std::string file = (std::filesystem::path(LUMORA_CONTENT_DIR) / "GameConfig.json").string();
  for (const Case& c : cases) {
    json j = Shipped();
    c.damage(j);
    auto loaded = GameConfig::FromJson(j, file);
    // Fatal, because error() is read right after and has meaning only for a failed load.
    ASSERT_FALSE(loaded.ok()) << c.what;
    EXPECT_NE(loaded.error().find(c.error), std::string::npos) << c.what << ": " << loaded.error();
    // rfind with position 0 can match only at the very start, so this checks that the message
    // begins with the file's path.
    EXPECT_EQ(loaded.error().rfind(file + ": ", 0), 0u) << c.what << ": " << loaded.error();
  }
  // No field is optional: removing any single one must refuse the file, so a forgotten field
  // cannot silently fall back to a built-in value.
  for (const std::string& field : kFields) {
    json j = Shipped();
    j.erase(field);
    auto loaded = GameConfig::FromJson(j, file);
    ASSERT_FALSE(loaded.ok()) << field;
    EXPECT_NE(loaded.error().find("field \"" + field + "\": missing"), std::string::npos) << loaded.error();
  }
}

TEST_F(GameConfigTest, GameDataWithABrokenAssetLogsItAndPlaysOnWithTheBuiltInTuning) {
  // 99 is a perfectly valid speed, and the fault lies in another field. If loading kept the good
  // parts of a bad file, MoveSpeed would return 99 instead of the built-in value.
  json j = Shipped();
  j["moveSpeed"] = 99.0;
  j.erase("timeOnHit");
  WriteAsset("Tuning/Broken", j.dump());

  GameData* data = CreateGameData("Tuning/Broken");
  ASSERT_NE(data, nullptr);
  runtime.RunFrames(3);
  // Still one error after three frames: the failure is reported when the asset loads and not again
  // on each frame.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find((tempRoot / "Tuning/Broken.json").string()), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("field \"timeOnHit\": missing"), std::string::npos) << errors[0];
  EXPECT_EQ(GameData::MoveSpeed(), GameConfig{}.moveSpeed) << "nothing of a refused file is used";
  EXPECT_EQ(GameData::SkinDataMain(), GameConfig{}.skinDataMain);

  // Not JSON at all, and a missing file: the same outcome.
  errors.clear();
  // The text breaks off after a comma, so the parser itself fails, before any field is looked at.
  WriteAsset("Tuning/Garbage", "{\"moveSpeed\": 20,");
  CreateGameData("Tuning/Garbage");
  CreateGameData("Tuning/Missing");
  // One error for each of the two instances. The list was cleared above, so the earlier broken
  // asset is not counted.
  EXPECT_EQ(errors.size(), 2u);
  EXPECT_EQ(GameData::TimeOnHit(), GameConfig{}.timeOnHit);
  runtime.RunFrames(1);
}

TEST_F(GameConfigTest, GameDataPublishesItselfUntilItIsDestroyed) {
  json j = Shipped();
  // 17.5 has an exact float form, so the comparison below needs no tolerance. It also has to
  // differ from the built-in speed for the second half of the test to prove anything.
  j["moveSpeed"] = 17.5;
  WriteAsset("Tuning/Alt", j.dump());
  GameData* data = CreateGameData("Tuning/Alt");
  ASSERT_EQ(GameData::data, data);
  EXPECT_EQ(GameData::MoveSpeed(), 17.5f);
  EXPECT_TRUE(errors.empty());

  engine::Destroy(data->gameObject());
  // A frame is run before the pointer is checked, to let the destruction take effect.
  runtime.RunFrames(1);
  EXPECT_EQ(GameData::data, nullptr);
  // Read with no GameData: the built-in tuning, and one error to find the caller.
  EXPECT_EQ(GameData::MoveSpeed(), GameConfig{}.moveSpeed);
  // Lists fall back too, not just numbers: the built-in tuning carries its own six Christmas
  // skins.
  EXPECT_EQ(GameData::SkinDataXmas().size(), 6u);
}

}  // namespace
