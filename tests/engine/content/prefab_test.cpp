// Prefab instances (own fields, overrides, nested prefabs), levels placed under a parent, and
// prefab templates reached through {"asset": ...} and Resources::LoadPrefab.
#include <glm/gtc/epsilon.hpp>

#include "engine/content/PrefabTemplates.h"
#include "tests/engine/content/ContentWorld.h"

using namespace engine;

namespace contenttest {
namespace {

bool Near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

using PrefabTest = ContentWorld;

TEST_F(PrefabTest, InstancesTakeTheirOwnFieldsAndOverrides) {
  auto roots = SceneLoader::LoadInto(scene(), "Scenes/Squad");
  ASSERT_TRUE(roots) << roots.error();
  GameObject& squad = Must(roots->front());
  ASSERT_EQ(squad.transform()->childCount(), 3u);
  GameObject& first = Must(squad.transform()->GetChild(0)->gameObject());
  GameObject& second = Must(squad.transform()->GetChild(1)->gameObject());
  GameObject& boss = At(squad, "Boss");

  // The instance's name and position replace the prefab's; the prefab's scale and tag stay.
  EXPECT_EQ(first.name(), "Grunt1");
  EXPECT_TRUE(Near(first.transform()->localPosition(), {5, 0, 0}));
  EXPECT_TRUE(Near(first.transform()->localScale(), {2, 2, 2}));
  EXPECT_EQ(first.tag(), "Enemy");
  EXPECT_EQ(second.name(), "Grunt") << "an instance without a name keeps the prefab's";

  // Overrides patch the prefab's objects; the instance's own children come after the prefab's.
  Seeker& seeker = Get<Seeker>(first);
  EXPECT_EQ(seeker.speed, 7.0f);
  EXPECT_EQ(seeker.victim.Get(), &Get<Health>(boss)) << "an override refers into the scene file";
  ASSERT_EQ(seeker.waypoints.size(), 1u) << "an overridden list replaces the prefab's";
  EXPECT_EQ(seeker.waypoints[0].Get(), &boss);
  EXPECT_EQ(seeker.target.Get(), &At(first, "Weapon")) << "the prefab's own reference, in this instance";
  EXPECT_FALSE(At(first, "Weapon").activeSelf());
  EXPECT_EQ(Get<Health>(At(first, "Shield")).hp, 99.0f);
  EXPECT_TRUE(Near(At(first, "Shield/Plate").transform()->localPosition(), {0, 1, 0}));
  EXPECT_EQ(first.transform()->GetChild(2)->name(), "Hat");

  // The second instance is untouched by the first one's overrides and points at its own parts.
  Seeker& other = Get<Seeker>(second);
  EXPECT_EQ(other.speed, 2.0f);
  EXPECT_EQ(other.target.Get(), &At(second, "Weapon"));
  ASSERT_EQ(other.waypoints.size(), 2u);
  EXPECT_EQ(other.waypoints[0].Get(), &At(second, "Weapon"));
  EXPECT_EQ(other.waypoints[1].Get(), &At(second, "Shield/Plate")) << "into a nested prefab";
  EXPECT_EQ(Get<Health>(At(second, "Shield")).hp, 50.0f);
  EXPECT_TRUE(At(second, "Weapon").activeSelf());
  EXPECT_EQ(other.targetAtAwake, other.target.Get());
}

TEST_F(PrefabTest, LevelIsPlacedUnderTheLevelRootAndWakesThere) {
  GameObject* levelRoot = GameObject::Create("LevelRoot");
  levelRoot->transform()->SetPosition({10, 0, 0});
  auto made = SceneLoader::Instantiate("Levels/Level 1", levelRoot->transform());
  ASSERT_TRUE(made) << made.error();
  GameObject& level = Must(*made);
  EXPECT_EQ(level.transform()->parent(), levelRoot->transform());
  EXPECT_TRUE(Near(level.transform()->position(), {10, -2, 0}));
  GameObject& guard = At(level, "Guard");
  EXPECT_EQ(Get<Seeker>(guard).target.Get(), &At(level, "Start"));
  EXPECT_TRUE(guard.activeInHierarchy());
  EXPECT_EQ(Count("Guard.Seeker.Awake"), 1);

  auto multi = SceneLoader::Instantiate("Scenes/Arena", levelRoot->transform());
  ASSERT_FALSE(multi);
  EXPECT_NE(multi.error().find("Scenes/Arena.json: holds 2 objects; a prefab is one object"), std::string::npos);
}

TEST_F(PrefabTest, AssetReferencesGiveTemplatesThatNeverWake) {
  auto spawner = SceneLoader::Instantiate("Prefabs/Spawner");
  ASSERT_TRUE(spawner) << spawner.error();
  Seeker& seeker = Get<Seeker>(Must(*spawner));
  GameObject& shield = Must(seeker.target.Get());
  EXPECT_EQ(seeker.victim.Get(), &Get<Health>(shield));

  // Kept inactive under a hidden holder that survives scene loads; never found, never awake.
  EXPECT_EQ(shield.scene(), &runtime.scenes().persistent());
  EXPECT_TRUE(shield.activeSelf());
  EXPECT_FALSE(shield.activeInHierarchy());
  EXPECT_EQ(Must(shield.ParentObject()).name(), PrefabTemplates::kHolderName);
  EXPECT_EQ(GameObject::Find("Shield"), nullptr);
  EXPECT_EQ(GameObject::Find(PrefabTemplates::kHolderName), nullptr);
  runtime.RunFrames(2);
  EXPECT_EQ(Count("Shield.Health.Awake"), 0);

  auto again = Resources::LoadPrefab("Prefabs/Shield");
  ASSERT_TRUE(again) << again.error();
  EXPECT_EQ(*again, &shield) << "built once, cached by path";

  // A prefab may hold a reference to its own template.
  auto echo = Resources::LoadPrefab("Prefabs/Echo");
  ASSERT_TRUE(echo) << echo.error();
  EXPECT_EQ(Get<Seeker>(Must(*echo)).target.Get(), *echo);

  auto broken = Resources::LoadPrefab("Broken/WrongType");
  ASSERT_FALSE(broken);
  EXPECT_NE(broken.error().find("Broken/WrongType.json: objects[0](Root)"), std::string::npos) << broken.error();
}

}  // namespace
}  // namespace contenttest
