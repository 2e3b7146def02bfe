// Broken content: every fault is reported with its file and field path, all faults of a file
// come together, and nothing of a broken file is left behind or woken up.
#include <algorithm>

#include "tests/engine/content/ContentWorld.h"

using namespace engine;

namespace contenttest {
namespace {

// The path is given without .json, relative to the content root; CaseName also turns it into the
// test name.
struct BrokenFile {
  const char* path;
  std::vector<std::string> expected;  // each must appear in the error text
};

// A typical expected text gives the file, the path to the field and the fault. In
// objects[0](Root).components[1].type the indices count from 0 and the name in brackets is the
// object's, so this is the second component of Root. The file named is the one holding the fault,
// not always the one loaded: Broken/Cycle is reported against Prefabs/LoopB.json, which closes the
// loop.
const BrokenFile kBrokenFiles[] = {
    {"Broken/UnknownType",
     {"Broken/UnknownType.json: objects[0](Root).components[1].type: unknown component type \"Seekr\"; "
      "did you mean \"Seeker\"?"}},
    {"Broken/UnknownField",
     {"Broken/UnknownField.json: objects[0](Root).components[0](Seeker).sped: unknown field \"sped\" of Seeker; "
      "did you mean \"speed\"?"}},
    {"Broken/WrongType",
     {"Broken/WrongType.json: objects[0](Root).children[0](Child).components[1](Seeker).speed: "
      "expected a number, found a string"}},
    {"Broken/WrongElement",
     {"Broken/WrongElement.json: objects[0](Root).components[0](Seeker).offset: expected an array of 3 numbers; "
      "element 1 is a string"}},
    {"Broken/Dangling",
     {"Broken/Dangling.json: objects[0](Root).components[0](Seeker).target: \"Root\" has no child \"Nobody\""}},
    {"Broken/DanglingId",
     {"Broken/DanglingId.json: objects[0](Root).components[0](Seeker).waypoints[1]: no object with id \"ghost\""}},
    {"Broken/WrongKind",
     {"Broken/WrongKind.json: objects[0](Root).components[0](Seeker).victim: \"Root/Plain\" has no Health"}},
    {"Broken/BadSyntax", {"Broken/BadSyntax.json: not valid JSON", "line 4"}},
    {"Broken/UnsafePrefab", {"Broken/UnsafePrefab.json: objects[0](Root).prefab: unsafe asset path \"../x\""}},
    {"Broken/AbsolutePrefab",
     {"Broken/AbsolutePrefab.json: objects[0](Root).prefab: unsafe asset path \"/etc/passwd\""}},
    {"Broken/UnsafeAsset",
     {"Broken/UnsafeAsset.json: objects[0](Root).components[0](Seeker).target: unsafe asset path \"../../secrets\""}},
    {"../x", {"unsafe asset path \"../x\""}},
    {"/etc/passwd", {"unsafe asset path \"/etc/passwd\""}},
    {"Broken/Cycle",
     {"Prefabs/LoopB.json: children[0](Deeper).children[0].prefab: prefab \"Prefabs/LoopA\" includes itself "
      "(Broken/Cycle -> Prefabs/LoopA -> Prefabs/LoopB -> Prefabs/LoopA)"}},
    {"Broken/TopLevelKey", {"Broken/TopLevelKey.json: lights: unknown top-level key \"lights\""}},
    {"Broken/MissingName", {"Broken/MissingName.json: objects[0](Root).children[0]: missing \"name\""}},
    {"Broken/UnknownLayer", {"Broken/UnknownLayer.json: objects[0](Root).layer: unknown layer \"Lava\""}},
    {"Broken/BadOverride",
     {"Broken/BadOverride.json: objects[0](Root).children[0](Shield).overrides[\"Nope\"]: prefab \"Prefabs/Shield\" "
      "has no object \"Nope\"",
      "Broken/BadOverride.json: objects[0](Root).children[0](Shield).overrides[\"\"].components.Seeker: \"Shield\" in "
      "prefab \"Prefabs/Shield\" has no Seeker"}},
    {"Broken/MissingPrefab",
     {"Broken/MissingPrefab.json: objects[0](Root).prefab: ", "Prefabs/DoesNotExist.json: cannot open"}},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BrokenFile; without it a failing case would be printed as raw bytes.
void PrintTo(const BrokenFile& broken, std::ostream* out) { *out << broken.path; }

// ContentWorld already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class LoadErrorsTest : public ContentWorld, public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(LoadErrorsTest, NamesFileAndFieldAndLeavesNothingBehind) {
  const BrokenFile& broken = GetParam();
  // Gives the scene something to lose, so the counts also catch a failed load that clears objects
  // it did not make.
  GameObject::Create("Bystander");
  const size_t objectsBefore = scene().objects().size();
  // Reaches beyond the scene's own list, to catch what the load made but never added to the scene.
  const size_t liveBefore = Object::LiveCount();

  auto roots = SceneLoader::LoadInto(scene(), broken.path);
  // The loop below reads error(), which needs a failed result, so the test has to stop here if the
  // load succeeds.
  ASSERT_FALSE(roots) << broken.path << " loaded";
  for (const std::string& e : broken.expected) EXPECT_NE(roots.error().find(e), std::string::npos) << roots.error();
  EXPECT_EQ(scene().objects().size(), objectsBefore);
  EXPECT_EQ(Object::LiveCount(), liveBefore) << "components made while checking are gone too";
  EXPECT_TRUE(Events().empty()) << "nothing of a broken file wakes up";
}

// GoogleTest needs parameter names that are unique and free of punctuation. "Broken/UnknownType"
// at index 0 becomes UnknownType0 and "../x" at index 11 becomes x11; the index keeps apart paths
// that strip to the same letters.
std::string CaseName(const ::testing::TestParamInfo<BrokenFile>& info) {
  std::string name = info.param.path;
  if (name.starts_with("Broken/")) name = name.substr(7);
  // isalnum is undefined for negative values other than EOF, which a plain char may hold, hence
  // the cast.
  name.erase(std::remove_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }),
             name.end());
  return name.empty() ? "Path" + std::to_string(info.index) : name + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(BrokenContent, LoadErrorsTest, ::testing::ValuesIn(kBrokenFiles), CaseName);

using LoadErrorsSummaryTest = ContentWorld;

TEST_F(LoadErrorsSummaryTest, EveryFaultOfAFileIsReportedAtOnce) {
  auto roots = SceneLoader::LoadInto(scene(), "Broken/ManyFaults");
  ASSERT_FALSE(roots);
  const std::string& error = roots.error();
  // The faults sit in an object, its components, its child and a second object, so the loader must
  // carry on after each one.
  for (const char* fault : {
           "objects[0](Root).active: expected true or false, found a string",
           "objects[0](Root).colour: unknown key \"colour\"",
           "objects[0](Root).components[0](Seeker).speed: expected a number, found a string",
           "objects[0](Root).components[0](Seeker).mood: \"SLEEPY\" is not a Mood (one of CALM, ANGRY)",
           "objects[0](Root).components[0](Seeker).target: no object named \"Nowhere\" at the top of this file",
           "objects[0](Root).children[0](A).transform.position: expected an array of 3 numbers",
           "objects[1](Other).components[0](Health).hp: expected a number, found a boolean",
       })
    EXPECT_NE(error.find(fault), std::string::npos) << fault << "\nin:\n" << error;
  // Seven faults on a line each are joined by six line breaks, so an eighth message or a trailing
  // break would fail here.
  EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 6) << error;
  EXPECT_TRUE(scene().objects().empty());
}

}  // namespace
}  // namespace contenttest
