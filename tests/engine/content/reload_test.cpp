// Loading the same files again: a second load builds objects of its own, and a file edited
// (or broken, then fixed) between two loads is read again, also when only a prefab the file
// places has changed. The loader keeps what it learnt from a file for the next load; these
// tests catch that knowledge going stale.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/content/Resources.h"
#include "tests/engine/content/ContentWorld.h"

using namespace engine;

namespace contenttest {
namespace {

namespace fs = std::filesystem;

// A copy of the test content that the test may edit.
class ReloadTest : public ContentWorld {
 protected:
  // Runs the base set-up first, then points Resources at a private copy, so that Edit cannot
  // change the fixtures other tests read. mkdtemp fills in the trailing X's inside the string it
  // is given, which is why pattern is a plain std::string and is copied to dir_ only afterwards.
  void SetUp() override {
    ContentWorld::SetUp();
    std::string pattern = (fs::temp_directory_path() / "lumora-reload-XXXXXX").string();
    if (!mkdtemp(pattern.data())) FAIL() << "cannot make a temporary folder";
    dir_ = pattern;
    fs::copy(LUMORA_TEST_FIXTURES "/content", dir_ / "content", fs::copy_options::recursive);
    Resources::SetContentRoot(dir_ / "content");
  }
  // The content root goes back to the fixtures before the copy is deleted, so it does not go on
  // naming a folder that is gone. The error_code form of remove_all keeps a failed clean-up from
  // throwing out of TearDown.
  void TearDown() override {
    Resources::SetContentRoot(LUMORA_TEST_FIXTURES "/content");
    std::error_code ec;
    fs::remove_all(dir_, ec);
    ContentWorld::TearDown();
  }

  // Asset names carry no extension: "Prefabs/Grunt" becomes content/Prefabs/Grunt.json below dir_.
  fs::path File(const std::string& asset) const { return dir_ / "content" / (asset + ".json"); }

  std::string Read(const std::string& asset) const {
    std::ifstream in(File(asset), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Replaces `from` (which must occur) with `to` in the asset's file, the way an editor saves
  // it: a new modification time even when the size stays the same.
  void Edit(const std::string& asset, const std::string& from, const std::string& to) {
    std::string text = Read(asset);
    const size_t at = text.find(from);
    // A miss leaves Edit but not the calling test, which then runs on with the file unchanged;
    // this message is the one that explains the failures after it. On a hit, the first occurrence
    // alone is replaced.
    ASSERT_NE(at, std::string::npos) << from << " not in " << asset;
    text.replace(at, from.size(), to);
    // Taken before the write. Two saves can fall within one tick of the file system's clock, so
    // the new time is set by hand to one second after the old one.
    const fs::file_time_type before = fs::last_write_time(File(asset));
    // The temporary stream is flushed and closed at the end of this statement. The time has to be
    // set after that, or the late write would overwrite it.
    std::ofstream(File(asset), std::ios::binary | std::ios::trunc) << text;
    fs::last_write_time(File(asset), before + std::chrono::seconds(1));
  }

  // Throws where the tests would use ASSERT, because a gtest ASSERT needs a function returning
  // void and this one returns a reference. The exception still fails the test, with the loader's
  // message.
  GameObject& LoadSquad() {
    auto roots = SceneLoader::LoadInto(scene(), "Scenes/Squad");
    if (!roots) throw std::runtime_error(roots.error());
    return Must(roots->front());
  }

  // Made anew for each test; the edited assets live in its content folder.
  fs::path dir_;
};

// Both loads go into the same scene, so the two copies stand side by side and a reference that
// leads into the wrong copy shows up as a different address.
TEST_F(ReloadTest, ASecondLoadBuildsItsOwnObjectsWithTheSameFieldsAndReferences) {
  GameObject& first = LoadSquad();
  GameObject& second = LoadSquad();
  ASSERT_NE(&first, &second);
  for (GameObject* squad : {&first, &second}) {
    SCOPED_TRACE(squad == &first ? "first load" : "second load");
    GameObject& grunt = Must(squad->transform()->GetChild(0)->gameObject());
    GameObject& plain = Must(squad->transform()->GetChild(1)->gameObject());
    GameObject& boss = At(*squad, "Boss");
    Seeker& seeker = Get<Seeker>(grunt);
    EXPECT_EQ(grunt.name(), "Grunt1");
    EXPECT_EQ(seeker.speed, 7.0f);
    EXPECT_EQ(seeker.victim.Get(), &Get<Health>(boss)) << "an override's reference, into this copy";
    ASSERT_EQ(seeker.waypoints.size(), 1u) << "the prefab's list stays replaced";
    EXPECT_EQ(seeker.waypoints[0].Get(), &boss);
    EXPECT_EQ(seeker.target.Get(), &At(grunt, "Weapon"));
    EXPECT_FALSE(At(grunt, "Weapon").activeSelf());
    EXPECT_EQ(Get<Health>(At(grunt, "Shield")).hp, 99.0f);
    EXPECT_EQ(grunt.transform()->GetChild(2)->name(), "Hat");
    Seeker& other = Get<Seeker>(plain);
    EXPECT_EQ(other.speed, 2.0f);
    ASSERT_EQ(other.waypoints.size(), 2u);
    EXPECT_EQ(other.waypoints[1].Get(), &At(plain, "Shield/Plate"));
    EXPECT_EQ(other.targetAtAwake, other.target.Get()) << "references are set before Awake";
  }
  // One Awake from each load: the second load must not wake the first copy again.
  EXPECT_EQ(Count("Grunt1.Seeker.Awake"), 2);
}

TEST_F(ReloadTest, AnEditedPrefabIsReadAgainByTheSceneThatPlacesIt) {
  // Loads once so that the loader already knows all three files before two of them change.
  // Squad.json itself stays as it was.
  LoadSquad();
  Edit("Prefabs/Grunt", "\"speed\": 2,", "\"speed\": 3.5,");
  Edit("Prefabs/Shield", "\"hp\": 50", "\"hp\": 60");  // nested two deep, same size
  GameObject& squad = LoadSquad();
  GameObject& plain = Must(squad.transform()->GetChild(1)->gameObject());
  EXPECT_EQ(Get<Seeker>(plain).speed, 3.5f);
  EXPECT_EQ(Get<Health>(At(plain, "Shield")).hp, 60.0f);
  EXPECT_EQ(Get<Seeker>(*squad.transform()->GetChild(0)->gameObject()).speed, 7.0f) << "the override still wins";
}

TEST_F(ReloadTest, ABrokenPrefabIsReportedLikeOnAFirstLoadAndLoadsAgainOnceFixed) {
  LoadSquad();
  Edit("Prefabs/Grunt", "\"speed\": 2,", "\"speed\": \"fast\",");
  // Counted with the first squad in the scene, so the check below allows those objects and nothing
  // more.
  const size_t objectsBefore = scene().objects().size();
  auto broken = SceneLoader::LoadInto(scene(), "Scenes/Squad");
  ASSERT_FALSE(broken);
  // The error names the prefab's own file and the path inside it, not the scene that placed it.
  EXPECT_NE(broken.error().find("Prefabs/Grunt.json: components[1](Seeker).speed: expected a number, found a string"),
            std::string::npos)
      << broken.error();
  EXPECT_EQ(scene().objects().size(), objectsBefore) << "nothing of the broken load is left";

  // The repaired value is 4, not the original 2, so a result kept from the very first load would
  // fail the check below.
  Edit("Prefabs/Grunt", "\"speed\": \"fast\",", "\"speed\": 4,");
  GameObject& squad = LoadSquad();
  EXPECT_EQ(Get<Seeker>(*squad.transform()->GetChild(1)->gameObject()).speed, 4.0f);
}

TEST_F(ReloadTest, ABrokenSceneFileIsReportedAndAFixedOneLoads) {
  LoadSquad();
  Edit("Scenes/Squad", "\"hp\": 500", "\"hp\": [500]");
  auto broken = SceneLoader::LoadInto(scene(), "Scenes/Squad");
  ASSERT_FALSE(broken);
  EXPECT_NE(broken.error().find("Scenes/Squad.json: objects[0](Squad).children[2](Boss).components[0](Health).hp: "
                                "expected a number, found an array"),
            std::string::npos)
      << broken.error();
  // 501 and not the original 500, so that an answer left over from the first load is noticed.
  Edit("Scenes/Squad", "\"hp\": [500]", "\"hp\": 501");
  EXPECT_EQ(Get<Health>(At(LoadSquad(), "Boss")).hp, 501.0f);
}

TEST_F(ReloadTest, LayerNamesFollowTheResolverOfEachLoad) {
  auto first = SceneLoader::LoadInto(scene(), "Scenes/Arena");
  ASSERT_TRUE(first) << first.error();
  EXPECT_EQ(At(Must(first->front()), "Enemies/Grunt").layer(), 9);

  // The scene file does not change here, only the meaning of its names: "Enemy" was 9 and is now
  // 12. A layer number kept from the first load would still give 9. The resolver answers -1 for a
  // name it does not know.
  SceneLoader::SetLayerResolver([](std::string_view name) { return name == "Enemy" ? 12 : name == "Player" ? 8 : -1; });
  auto second = SceneLoader::LoadInto(scene(), "Scenes/Arena");
  ASSERT_TRUE(second) << second.error();
  EXPECT_EQ(At(Must(second->front()), "Enemies/Grunt").layer(), 12);
  EXPECT_EQ(At(Must(second->front()), "Enemies/Brute").layer(), 4) << "a number stays a number";

  // Names that two loads have already resolved must be reported as unknown again once the resolver
  // is gone.
  SceneLoader::SetLayerResolver(nullptr);
  auto third = SceneLoader::LoadInto(scene(), "Scenes/Arena");
  ASSERT_FALSE(third);
  EXPECT_NE(third.error().find("objects[1](Hero).layer: unknown layer \"Player\""), std::string::npos) << third.error();
}

TEST_F(ReloadTest, APrefabKnownFromAnEarlierLoadStillCountsTowardsTheNestingLimit) {
  // Chain/C0 places C1, which places C2, ... down to C32: one level more than allowed from C0,
  // but within the limit from C1.
  fs::create_directories(dir_ / "content" / "Chain");
  // Writes 33 files. C31, for example, holds its name and one child placing Chain/C32; C32 has no
  // children and ends the chain.
  for (int i = 0; i <= 32; ++i) {
    std::ofstream out(File("Chain/C" + std::to_string(i)));
    out << "{ \"name\": \"C" << i << "\"";
    if (i < 32) out << ", \"children\": [ { \"prefab\": \"Chain/C" << i + 1 << "\" } ]";
    out << " }";
  }
  // Loading from C1 succeeds and makes the loader acquainted with C1 to C32 before C0 is asked
  // for.
  auto inner = SceneLoader::Instantiate("Chain/C1");
  ASSERT_TRUE(inner) << inner.error();
  EXPECT_NE(Must(*inner).transform()->Find("C2/C3/C4/C5/C6/C7/C8/C9/C10/C11/C12/C13/C14/C15/C16/C17/C18/C19/C20/C21/"
                                          "C22/C23/C24/C25/C26/C27/C28/C29/C30/C31/C32"),
            nullptr);
  // The second attempt checks that the refusal is repeated, and that the first failure left
  // nothing behind that would let C0 through.
  for (int attempt = 0; attempt < 2; ++attempt) {
    auto outer = SceneLoader::Instantiate("Chain/C0");
    ASSERT_FALSE(outer) << "C1 is known, but placed in C0 it nests too deep";
    EXPECT_NE(outer.error().find("prefabs nested more than 32 deep"), std::string::npos) << outer.error();
  }
}

TEST_F(ReloadTest, LoadJsonReadsAnEditedFileAgainAndSharesAnUnchangedOne) {
  auto before = Resources::LoadJson("Prefabs/Grunt");
  ASSERT_TRUE(before) << before.error();
  auto again = Resources::LoadJson("Prefabs/Grunt");
  ASSERT_TRUE(again);
  // The results hold pointers to the parsed document, so equality here means the very same
  // document and not just equal content.
  EXPECT_EQ(*before, *again) << "an unchanged file is parsed once";

  Edit("Prefabs/Grunt", "\"hp\": 30", "\"hp\": 31");
  auto edited = Resources::LoadJson("Prefabs/Grunt");
  ASSERT_TRUE(edited) << edited.error();
  EXPECT_EQ((**edited)["components"][0]["hp"], 31);

  // A file that was parsed before must not be served from memory once it is gone.
  fs::remove(File("Prefabs/Grunt"));
  auto removed = Resources::LoadJson("Prefabs/Grunt");
  ASSERT_FALSE(removed);
  EXPECT_NE(removed.error().find("cannot open"), std::string::npos) << removed.error();
}

}  // namespace
}  // namespace contenttest
