// Layers: the shipped content/physics.json, and the errors a broken one gives.
#include <filesystem>
#include <fstream>

#include "engine/content/Resources.h"
#include "tests/engine/physics/PhysicsWorldTest.h"

namespace physics_test {
namespace {

namespace fs = std::filesystem;

// Loads layer tables through Physics::LoadLayers and checks the numbers, masks, ignored pairs and
// error texts that result. LoadText writes a table into a temporary folder made for the running
// test, points the content root there and loads it; the test of the shipped table uses the real
// content folder instead. The content root is shared by the whole process, so the destructor sets
// it back before it removes the folder.
class LayersTest : public PhysicsTest {
 protected:
  LayersTest() {
    // The test name keeps the tests of one run in separate folders. gtest has already set
    // current_test_info() when it constructs the fixture.
    dir_ = fs::temp_directory_path() / ("lumora-layers-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                       "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  ~LayersTest() override {
    Resources::SetContentRoot(LUMORA_CONTENT_DIR);
    std::error_code ec;
    // With an error_code a failed removal is not thrown; an exception leaving this destructor
    // would end the whole test program.
    fs::remove_all(dir_, ec);
  }
  /// Writes Bad.json in a content folder of its own and loads it.
  Result<int> LoadText(const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // LoadLayers reads it. Opening truncates, so a later call replaces the earlier text.
    std::ofstream(dir_ / "Bad.json") << text;
    Resources::SetContentRoot(dir_);
    return Physics::LoadLayers("Bad");
  }
  fs::path dir_;
};

TEST_F(LayersTest, ShippedLayersHaveTheirStableNumbers) {
  Resources::SetContentRoot(LUMORA_CONTENT_DIR);
  auto loaded = Physics::LoadLayers("physics");
  ASSERT_TRUE(loaded) << loaded.error();
  EXPECT_EQ(*loaded, 19);
  const std::pair<const char*, int> expected[] = {
      {"Default", 0},    {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"ItemTouch", 3},   {"Player", 4},
      {"UI", 5},         {"PlayerMove", 6},    {"PlayerBack", 7},     {"Enemy", 8},       {"EnemyDie", 9},
      {"EnemyAttack", 10}, {"EnemyCollider", 11}, {"Boss", 12},       {"Box", 13},        {"Target", 14},
      {"Weight", 15},    {"WeightFail", 16},   {"Wood", 17},          {"Ragdoll", 18}};
  for (const auto& [name, layer] : expected) {
    EXPECT_EQ(Physics::NameToLayer(name), layer) << name;
    EXPECT_EQ(Physics::LayerToName(layer), name);
  }
  EXPECT_EQ(Physics::NameToLayer("Water"), -1);
  EXPECT_EQ(Physics::LayerToName(25), "");
  EXPECT_EQ(LayerMask::GetMask({"Enemy", "Box"}), (1 << 8) | (1 << 13));
  // An unknown name adds no bit: the mask is 256 for Enemy alone, although NameToLayer gives -1
  // for such a name.
  EXPECT_EQ(LayerMask::GetMask({"Enemy", "NoSuchLayer"}), 1 << 8);
}

TEST_F(LayersTest, IgnoredPairsFromTheFileApplyBothWays) {
  auto loaded = LoadText(R"({"layers": {"Default": 0, "Hero": 4, "Ghost": 30}, "ignore": [["Ghost", "Hero"]]})");
  ASSERT_TRUE(loaded) << loaded.error();
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(4, 30));
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(30, 4));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(30, 30));
  EXPECT_EQ(Physics::GetLayerCollisionMask(4), ~(1 << 30));
}

TEST_F(LayersTest, ABrokenFileNamesTheFileAndFieldAndChangesNothing) {
  // This good load puts Hero at 4, the state that each broken load below must leave in place.
  ASSERT_TRUE(LoadText(R"({"layers": {"Default": 0, "Hero": 4}})"));
  struct Case {
    const char* text;
    const char* field;  // must appear in the error
  };
  const Case cases[] = {
      {R"({"layers": {"Hero": 40}})", "layers.Hero: layer number 40 is outside 0..31"},
      {R"({"layers": {"Hero": "four"}})", "layers.Hero: expected a layer number"},
      {R"({"layers": {"Hero": 4, "Villain": 4}})", "layers.Villain: layer 4 is already named \"Hero\""},
      {R"({"layers": ["Hero"]})", "layers: expected an object"},
      {R"({"ignore": []})", "layers: missing"},
      {R"({"layers": {"Hero": 4}, "ignore": [["Hero", "Nobody"]]})", "ignore[0][1]: unknown layer \"Nobody\""},
      {R"({"layers": {"Hero": 4}, "ignore": [["Hero"]]})", "ignore[0]: expected a pair"},
      {R"({"layers": {"Hero": 4}, "ignore": {"Hero": "Hero"}})", "ignore: expected a list"},
      {R"({"layers": {"Hero": 4}, "gravity": [0, -9.81]})", "gravity: expected an array of 3 numbers"},
      {R"({"layers": {"Hero": 4}, "layer": {}})", "unknown field \"layer\""},
      {R"({"layers": {"Hero": 4},)", "not valid JSON"},
  };
  for (const Case& c : cases) {
    // Each case loads the same name, so the cache is emptied to keep an earlier text from
    // answering for the new one.
    Resources::ClearCache();
    auto result = LoadText(c.text);
    ASSERT_FALSE(result) << c.text;
    EXPECT_NE(result.error().find("Bad.json"), std::string::npos) << result.error();
    EXPECT_NE(result.error().find(c.field), std::string::npos) << result.error();
    EXPECT_EQ(Physics::NameToLayer("Hero"), 4) << "the previous layers stay after: " << c.text;
  }
}

}  // namespace
}  // namespace physics_test
