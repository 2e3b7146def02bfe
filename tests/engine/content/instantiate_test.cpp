// Instantiate: a deep copy whose inner references point into the copy, whose outer ones stay,
// and which wakes once, wired, even when its original is an inactive template.
#include <glm/gtc/epsilon.hpp>

#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "tests/engine/content/ContentWorld.h"

using namespace engine;

namespace contenttest {
namespace {

bool Near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

using InstantiateTest = ContentWorld;

TEST_F(InstantiateTest, CopyRemapsInnerReferencesAndKeepsOuterOnes) {
  // Lies outside the turret's tree, so the copy must go on pointing at this same object.
  GameObject* hero = GameObject::Create("Hero");
  auto made = SceneLoader::Instantiate("Prefabs/Turret");
  ASSERT_TRUE(made) << made.error();
  GameObject& turret = Must(*made);
  Seeker& original = Get<Seeker>(turret);
  original.waypoints.push_back(hero);
  // Changed after loading, so a copy built from the prefab file instead of the live object would
  // fail. The label is left as loaded.
  original.speed = 3.5f;
  original.mood = Mood::ANGRY;
  original.offset = {1, 2, 3};
  turret.SetTag("Enemy");
  turret.SetLayer(9);

  GameObject& copy = Must(Instantiate(&turret, glm::vec3(4, 0, 0), EulerToQuat({0, 90, 0})));
  EXPECT_EQ(copy.name(), "Turret");
  EXPECT_EQ(copy.tag(), "Enemy");
  EXPECT_EQ(copy.layer(), 9);
  EXPECT_TRUE(Near(copy.transform()->position(), {4, 0, 0}));
  EXPECT_TRUE(Near(copy.transform()->eulerAngles(), {0, 90, 0}));

  Seeker& seeker = Get<Seeker>(copy);
  GameObject& barrel = At(copy, "Barrel");
  // Without this check the copy could share the original's barrel and still pass the reference
  // checks below.
  EXPECT_NE(&barrel, &At(turret, "Barrel"));
  EXPECT_EQ(seeker.speed, 3.5f);
  EXPECT_EQ(seeker.mood, Mood::ANGRY);
  EXPECT_TRUE(Near(seeker.offset, {1, 2, 3}));
  EXPECT_EQ(seeker.label, "turret");
  EXPECT_EQ(seeker.target.Get(), &barrel);
  // References to components are remapped too: victim leads to the Health on the copied barrel,
  // not to the original's.
  EXPECT_EQ(seeker.victim.Get(), &Get<Health>(barrel));
  ASSERT_EQ(seeker.waypoints.size(), 2u);
  EXPECT_EQ(seeker.waypoints[0].Get(), &barrel);
  EXPECT_EQ(seeker.waypoints[1].Get(), hero) << "a reference out of the tree stays";
  // The 7 comes from the prefab; a Health left at its default would hold 10.
  EXPECT_EQ(Get<Health>(barrel).hp, 7.0f);
  EXPECT_EQ(seeker.targetAtAwake, &barrel) << "wired before Awake";
  EXPECT_EQ(original.target.Get(), &At(turret, "Barrel")) << "the original is untouched";
}

TEST_F(InstantiateTest, CopyOfAnInactiveTemplateIsActiveAndWakesOnce) {
  auto prefab = Resources::LoadPrefab("Prefabs/Turret");
  ASSERT_TRUE(prefab) << prefab.error();
  GameObject& original = Must(*prefab);
  ASSERT_FALSE(original.activeInHierarchy());
  // Loading a template wakes nothing, so the events checked further down come from the copy alone.
  EXPECT_TRUE(Events().empty());

  GameObject* parent = GameObject::Create("Parent");
  parent->transform()->SetPosition({0, 5, 0});
  GameObject& copy = Must(Instantiate(&original, parent->transform()));
  EXPECT_TRUE(copy.activeInHierarchy());
  EXPECT_EQ(copy.scene(), &scene());
  EXPECT_TRUE(Near(copy.transform()->position(), {0, 5, 0})) << "local values kept below the parent";
  // The turret's component gets both Awake and OnEnable before the one on its child gets either.
  EXPECT_EQ(Events(), (std::vector<std::string>{"Turret.Seeker.Awake", "Turret.Seeker.OnEnable", "Barrel.Health.Awake",
                                                "Barrel.Health.OnEnable"}));
  EXPECT_EQ(Get<Seeker>(copy).targetAtAwake, &At(copy, "Barrel"));
  runtime.RunFrames(3);
  EXPECT_EQ(Count("Turret.Seeker.Awake"), 1);

  GameObject& stays = Must(Instantiate(&copy, parent->transform(), true));
  EXPECT_TRUE(Near(stays.transform()->localPosition(), {0, 0, 0})) << "world pose kept";
  // The log is not cleared, so the second copy's own Awake raises the count from 1 to 2.
  EXPECT_EQ(Count("Turret.Seeker.Awake"), 2);
  EXPECT_FALSE(original.activeInHierarchy());
}

TEST_F(InstantiateTest, CopyKeepsFlagsAndSkipsUnregisteredComponentsWithOneError) {
  GameObject* original = GameObject::Create("Crate");
  // Switched off before Health is added, so the original logs no Awake and the final event check
  // sees only the copy's.
  original->SetActive(false);
  // Two of them, so the single error expected below shows that the report is not repeated per
  // component.
  original->AddComponent<Unlisted>();
  original->AddComponent<Unlisted>();
  auto* health = original->AddComponent<Health>();
  health->hp = 42.0f;
  health->SetEnabled(false);
  GameObject* lid = GameObject::Create("Lid");
  lid->transform()->SetParent(original->transform());
  lid->SetActive(false);

  std::vector<std::string> errors;
  // The listener writes to the local `errors`, so it must be removed before that vector goes out
  // of scope.
  const int token = Log::AddListener([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::ERROR) errors.emplace_back(line);
  });
  GameObject& copy = Must(Instantiate(original));
  Log::RemoveListener(token);

  // A LoadPrefab template is inactive too but gives active copies; an object switched off through
  // SetActive passes that state on.
  EXPECT_FALSE(copy.activeSelf()) << "an inactive original gives an inactive copy";
  EXPECT_FALSE(At(copy, "Lid").activeSelf());
  EXPECT_EQ(copy.GetComponent<Unlisted>(), nullptr);
  EXPECT_EQ(Get<Health>(copy).hp, 42.0f);
  EXPECT_FALSE(Get<Health>(copy).enabled());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("contenttest::Unlisted"), std::string::npos) << errors[0];

  copy.SetActive(true);
  EXPECT_EQ(Events(), (std::vector<std::string>{"Crate.Health.Awake"})) << "disabled: Awake only";
}

// Each copy maps the references of its own tree; what game code changes on one copy reaches
// neither its template nor another copy.
TEST_F(InstantiateTest, CopiesOfOneTemplateShareNothing) {
  auto prefab = Resources::LoadPrefab("Prefabs/Turret");
  ASSERT_TRUE(prefab) << prefab.error();
  GameObject& original = Must(*prefab);
  GameObject* outsider = GameObject::Create("Outsider");
  // Added to the template itself, so each copy starts with two waypoints: its own barrel and this
  // shared outsider.
  Get<Seeker>(original).waypoints.push_back(outsider);

  std::vector<GameObject*> copies;
  for (int i = 0; i < 3; ++i) copies.push_back(&Must(Instantiate(&original)));
  // The edited copy is the middle one of three, so copies made before it, after it and after the
  // edit are all checked for leaks.
  Seeker& edited = Get<Seeker>(*copies[1]);
  edited.speed = 9.0f;
  edited.mood = Mood::ANGRY;
  edited.label = "edited";
  edited.waypoints.clear();
  Get<Health>(At(*copies[1], "Barrel")).hp = 1.0f;
  copies.push_back(&Must(Instantiate(&original)));  // made after the edit

  for (size_t i = 0; i < copies.size(); ++i) {
    SCOPED_TRACE("copy " + std::to_string(i));
    Seeker& seeker = Get<Seeker>(*copies[i]);
    GameObject& barrel = At(*copies[i], "Barrel");
    EXPECT_EQ(seeker.target.Get(), &barrel);
    EXPECT_EQ(seeker.victim.Get(), &Get<Health>(barrel));
    // Copy 1 holds the edited values, so only target and victim, which the edit left alone, are
    // checked for it.
    if (i == 1) continue;
    EXPECT_EQ(seeker.speed, Get<Seeker>(original).speed);
    EXPECT_EQ(seeker.mood, Get<Seeker>(original).mood);
    EXPECT_EQ(seeker.label, "turret");
    ASSERT_EQ(seeker.waypoints.size(), 2u);
    EXPECT_EQ(seeker.waypoints[0].Get(), &barrel);
    EXPECT_EQ(seeker.waypoints[1].Get(), outsider);
    EXPECT_EQ(Get<Health>(barrel).hp, 7.0f);
  }
  // The template has to come through unchanged as well: its barrel keeps 7 though copy 1 set its
  // own to 1.
  EXPECT_EQ(Get<Seeker>(original).target.Get(), &At(original, "Barrel"));
  EXPECT_EQ(Get<Health>(At(original, "Barrel")).hp, 7.0f);
}

}  // namespace
}  // namespace contenttest
