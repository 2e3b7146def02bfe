// Loading a scene file: every field and reference lands where the file says, references are
// set before anything wakes up, and the scene manager builds scenes from their files.
#include <glm/gtc/epsilon.hpp>

#include "engine/core/Find.h"
#include "tests/engine/content/ContentWorld.h"

using namespace engine;

namespace contenttest {
namespace {

bool Near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

using SceneLoaderTest = ContentWorld;

TEST_F(SceneLoaderTest, LoadsEveryFieldAndReferenceOfAScene) {
  auto roots = SceneLoader::LoadInto(scene(), "Scenes/Arena");
  ASSERT_TRUE(roots) << roots.error();
  ASSERT_EQ(roots->size(), 2u);
  // Roots come back in the order of the file: Level is objects[0] and Hero is objects[1].
  GameObject& level = Must((*roots)[0]);
  GameObject& hero = Must((*roots)[1]);
  EXPECT_EQ(hero.name(), "Hero");
  EXPECT_EQ(hero.tag(), "Player");
  EXPECT_EQ(hero.layer(), 8);

  GameObject& grunt = Must(GameObject::Find("Level/Enemies/Grunt"));
  EXPECT_EQ(grunt.tag(), "Enemy");
  EXPECT_EQ(grunt.layer(), 9);
  EXPECT_TRUE(Near(grunt.transform()->localPosition(), {0, 1, -6.9f}));
  EXPECT_TRUE(Near(grunt.transform()->localEulerAngles(), {0, 90, 0}));
  EXPECT_TRUE(Near(grunt.transform()->localScale(), {2, 2, 2}));
  EXPECT_TRUE(Near(At(level, "Spawn").transform()->position(), {1, 2, 3}));

  Health& health = Get<Health>(grunt);
  EXPECT_EQ(health.hp, 25.0f);
  EXPECT_EQ(health.armor, 2);
  Seeker& seeker = Get<Seeker>(grunt);
  EXPECT_EQ(seeker.speed, 4.5f);
  EXPECT_EQ(seeker.mood, Mood::ANGRY);
  EXPECT_TRUE(Near(seeker.offset, {0, 1, 0}));
  EXPECT_EQ(seeker.label, "grunt");
  // The Hero stands later in the file than the Grunt that refers to it, so the loader cannot
  // settle references while it is still creating objects.
  EXPECT_EQ(seeker.target.Get(), &hero) << "a path naming a root";
  EXPECT_EQ(seeker.victim.Get(), &Get<Health>(hero)) << "an id, resolved to the object's Health";
  GameObject& eye = At(grunt, "Eye");
  GameObject& brute = At(level, "Enemies/Brute");
  ASSERT_EQ(seeker.waypoints.size(), 3u);
  // The three waypoints cover three ways of writing a path. From the Grunt, "../" leads to
  // Enemies, where Brute is found. The Eye is inactive, and a reference reaches it all the same.
  EXPECT_EQ(seeker.waypoints[0].Get(), &At(level, "Spawn"));
  EXPECT_EQ(seeker.waypoints[1].Get(), &eye) << "./ is relative to the object holding the component";
  EXPECT_EQ(seeker.waypoints[2].Get(), &brute) << "../ goes to the parent first";

  EXPECT_FALSE(eye.activeSelf());
  EXPECT_FALSE(Get<Health>(eye).enabled());
  EXPECT_EQ(brute.layer(), 4);
  Seeker& bruteSeeker = Get<Seeker>(brute);
  EXPECT_EQ(bruteSeeker.mood, Mood::CALM);
  // The Grunt's waypoints include the Brute and the Brute's target is the Grunt. With such a
  // circle, no order of creating objects would have every target ready in time.
  EXPECT_EQ(bruteSeeker.target.Get(), &grunt);
  EXPECT_EQ(bruteSeeker.victim.Get(), &health);
  EXPECT_TRUE(bruteSeeker.waypoints.empty());
}

TEST_F(SceneLoaderTest, AwakeRunsInTreeOrderAfterEveryReferenceIsSet) {
  auto roots = SceneLoader::LoadInto(scene(), "Scenes/Arena");
  ASSERT_TRUE(roots) << roots.error();
  // Each component gets its Awake and OnEnable together before the next one wakes, so the Grunt's
  // Health is already enabled when its Seeker awakes.
  EXPECT_EQ(Events(), (std::vector<std::string>{"Grunt.Health.Awake", "Grunt.Health.OnEnable", "Grunt.Seeker.Awake",
                                                "Grunt.Seeker.OnEnable", "Brute.Seeker.Awake", "Brute.Seeker.OnEnable",
                                                "Hero.Health.Awake", "Hero.Health.OnEnable"}))
      << "the inactive Eye waits; the Hero, later in the file, wakes last";

  const auto seekers = FindObjectsOfType<Seeker>();
  ASSERT_EQ(seekers.size(), 2u);
  // The AtAwake fields hold what the Seeker saw during its own Awake. The Grunt's target is the
  // Hero, which wakes last, so a reference has to be set even while the object it names is still
  // asleep.
  for (const Seeker* s : seekers) {
    EXPECT_NE(s->targetAtAwake, nullptr) << s->name();
    EXPECT_EQ(s->targetAtAwake, s->target.Get()) << s->name();
    EXPECT_EQ(s->victimAtAwake, s->victim.Get()) << s->name();
    ASSERT_EQ(s->waypointsAtAwake.size(), s->waypoints.size()) << s->name();
    for (size_t i = 0; i < s->waypoints.size(); ++i) EXPECT_EQ(s->waypointsAtAwake[i], s->waypoints[i].Get());
  }
  // Running frames afterwards must not wake the loaded objects a second time.
  runtime.RunFrames(2);
  EXPECT_EQ(Count("Grunt.Seeker.Awake"), 1);
}

TEST_F(SceneLoaderTest, LayerNamesNeedTheResolver) {
  SceneLoader::SetLayerResolver(nullptr);  // only "Default" and numbers are known
  auto roots = SceneLoader::LoadInto(scene(), "Scenes/Arena");
  ASSERT_FALSE(roots);
  // Both unknown names appear in one message: the loader goes on after the first error and
  // collects the rest. The scene stays empty, although much of the file is valid.
  EXPECT_NE(roots.error().find("objects[0](Level).children[1](Enemies).children[0](Grunt).layer: unknown layer \"Enemy\""),
            std::string::npos)
      << roots.error();
  EXPECT_NE(roots.error().find("objects[1](Hero).layer: unknown layer \"Player\""), std::string::npos);
  EXPECT_TRUE(scene().objects().empty());
}

TEST_F(SceneLoaderTest, SceneManagerBuildsScenesFromTheirFiles) {
  // From here on the manager turns a scene name into a file, so "Arena" is read from
  // Scenes/Arena.json.
  SceneLoader::InstallSceneBuilder(runtime.scenes());
  ASSERT_TRUE(runtime.scenes().LoadNow("Arena")) << runtime.scenes().lastError();
  EXPECT_EQ(scene().name(), "Arena");
  // Held as a Ref because the object is about to be destroyed: a Ref then tests false, where a
  // plain pointer would dangle.
  Ref<GameObject> hero = GameObject::Find("Hero");
  ASSERT_TRUE(hero);

  // A load asked for in a frame happens at its end; the old objects go, the new ones wake.
  SceneManager::LoadScene("Squad");
  runtime.Frame(1.0 / 60);
  EXPECT_FALSE(hero);
  EXPECT_NE(GameObject::Find("Squad/Boss"), nullptr);

  // LoadNow reports failure through its result, and lastError holds the reason until the next
  // failure replaces it, as the Missing load does below.
  EXPECT_FALSE(runtime.scenes().LoadNow("Faulty"));
  EXPECT_NE(runtime.scenes().lastError().find("Scenes/Faulty.json: objects[0](Root).components[0](Seeker).victim"),
            std::string::npos)
      << runtime.scenes().lastError();
  EXPECT_FALSE(runtime.scenes().LoadNow("Missing"));
  EXPECT_NE(runtime.scenes().lastError().find("Scenes/Missing.json"), std::string::npos);
  // The Squad's objects are not here either: a failed load does not bring the previous scene back.
  EXPECT_TRUE(scene().objects().empty()) << "a scene with errors builds nothing";
}

}  // namespace
}  // namespace contenttest
