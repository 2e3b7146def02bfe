// The autoplay bot through the whole game on fixture rooms: it wins a room with enemies on
// the floor, on a ledge and on a high ledge hidden from the start; a level without enemies is
// won at once; a sealed-in enemy is given up after the allowed attempts; the scenario step
// plays the loaded level and reports in the dump. What the bot keeps between frames (the
// screens, the level view) is found again after a reload, a switch-off or a destroy; a
// mid-air strike looks at enemies only.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ScenarioRunner.h"
#include "app/TutorialScenario.h"
#include "app/autoplay/AimPlanner.h"
#include "app/autoplay/AutoplayBot.h"
#include "app/autoplay/Kept.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/routine/Behaviour.h"
#include "game/core/HeroWorld.h"
#include "game/hero/PlayerController.h"
#include "game/ui/MapView.h"
#include "game/ui/UIManager.h"
#include "tests/support/PlayWorld.h"
#include "tests/support/TestFoe.h"

namespace {

using app::autoplay::AutoplayBot;
using app::autoplay::LevelResult;
using nlohmann::json;

class AutoplayTest : public playtest::PlayWorld {
 protected:
  void SetUp() override {
    PlayWorld::SetUp();
    for (const char* level : {"Level 1", "Level 2", "Level 3"})
      LayFixture(std::string("Levels/") + level + ".json",
                 std::string(LUMORA_TEST_FIXTURES) + "/autoplay/Levels/" + level + ".json");
  }
};

TEST_F(AutoplayTest, WinsARoomWithEnemiesAtThreeHeights) {
  StartGame();
  AutoplayBot bot(runtime(), {.attempts = 3, .seed = 1});
  const LevelResult r = bot.PlayLevel(1);
  EXPECT_TRUE(r.won) << r.end;
  EXPECT_EQ(r.enemies, 3);
  EXPECT_EQ(Lumora::HeroWorld::CountEnemyAlive(), 0);
  EXPECT_FALSE(Lumora::Controller::PlayerController::isGameOver);
  // The high enemy cannot be struck from the start: the bot has to move first.
  EXPECT_GE(r.touches, 4);
  EXPECT_GT(r.gameSeconds, 1.0);
  const json line = r.ToJson();
  EXPECT_EQ(line["level"], "Levels/Level 1");
  EXPECT_EQ(line["won"], true);
  EXPECT_EQ(line["attempts"], r.attempts);
  EXPECT_EQ(line["touches"], r.touches);
  EXPECT_EQ(line.size(), 5u);
}

TEST_F(AutoplayTest, TheSameSeedPlaysTheSameGame) {
  StartGame();
  const LevelResult first = AutoplayBot(runtime(), {.seed = 4}).PlayLevel(1);
  const LevelResult second = AutoplayBot(runtime(), {.seed = 4}).PlayLevel(1);
  EXPECT_EQ(first.ToJson(), second.ToJson());
}

TEST_F(AutoplayTest, ALevelWithoutEnemiesIsWonAtOnceAndASealedEnemyIsGivenUp) {
  StartGame();
  AutoplayBot bot(runtime(), {.attempts = 2, .seed = 1, .attemptSeconds = 8.0, .touchesPerAttempt = 6});
  const LevelResult empty = bot.PlayLevel(2);
  EXPECT_TRUE(empty.won);
  EXPECT_EQ(empty.attempts, 1);
  EXPECT_EQ(empty.touches, 0);
  EXPECT_EQ(empty.enemies, 0);

  const LevelResult sealed = bot.PlayLevel(3);
  EXPECT_FALSE(sealed.won);
  EXPECT_EQ(sealed.attempts, 2);
  EXPECT_LE(sealed.touches, 12);
  EXPECT_EQ(Lumora::HeroWorld::CountEnemyAlive(), 1);

  const LevelResult missing = bot.PlayLevel(50);  // no such level file (yet)
  EXPECT_FALSE(missing.won);
  EXPECT_NE(missing.end.find("load failed"), std::string::npos) << missing.end;
}

TEST_F(AutoplayTest, KeptScreensAreFoundAgainAfterAReload) {
  StartGame();
  app::autoplay::Kept<Lumora::UI::UIManager> screens;
  Lumora::UI::UIManager* first = screens.Get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, engine::FindObjectOfType<Lumora::UI::UIManager>());
  const engine::Ref<Lumora::UI::UIManager> firstRef = first;
  for (int reload = 0; reload < 2; ++reload) {
    engine::SceneManager::LoadScene(Lumora::View::MapView::kGameScene);
    Frames(2);
    EXPECT_FALSE(firstRef) << "the reload destroyed the first screens";
    Lumora::UI::UIManager* now = screens.Get();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now, engine::FindObjectOfType<Lumora::UI::UIManager>());
    EXPECT_FALSE(engine::Ref<Lumora::UI::UIManager>(now) == firstRef);
  }
}

struct Marker : engine::Behaviour {};

TEST_F(AutoplayTest, AKeptComponentIsLetGoWhenSwitchedOffOrDestroyed) {
  StartGame();
  engine::GameObject* a = engine::GameObject::Create("MarkerA");
  engine::GameObject* b = engine::GameObject::Create("MarkerB");
  Marker* ma = a->AddComponent<Marker>();
  Marker* mb = b->AddComponent<Marker>();
  app::autoplay::Kept<Marker> kept;
  EXPECT_EQ(kept.Get(), ma);
  a->SetActive(false);
  EXPECT_EQ(kept.Get(), mb) << "an object switched off is not kept";
  a->SetActive(true);
  EXPECT_EQ(kept.Get(), mb);
  engine::Destroy(b);
  EXPECT_EQ(kept.Get(), ma) << "an object on its way out is not kept";
  Frames(1);
  EXPECT_EQ(kept.Get(), ma);
  engine::Destroy(ma);
  EXPECT_EQ(kept.Get(), engine::FindObjectOfType<Marker>());
  Frames(1);
  EXPECT_EQ(kept.Get(), nullptr) << "a destroyed component is not kept";
  Marker* again = a->AddComponent<Marker>();
  EXPECT_EQ(kept.Get(), again);
}

TEST_F(AutoplayTest, AMidAirStrikeLooksAtEnemiesOnly) {
  StartGame();
  AutoplayBot bot(runtime(), {.seed = 1});
  std::string error;
  ASSERT_TRUE(bot.LoadLevel(3, error)) << error;
  Frames(1);
  const auto* hero = Lumora::Controller::PlayerController::Instance();
  ASSERT_NE(hero, nullptr);
  const glm::vec3 from = hero->transform()->position();
  app::autoplay::AimPlanner planner(1);
  // The room's only enemy is sealed in: nothing to strike, crate or not.
  EXPECT_FALSE(planner.Strike(from).has_value());
  EXPECT_FALSE(planner.StrikeFoe(from).has_value());
  // Every move leads nowhere near a strike: the planner says so, and its spot has none.
  const std::optional<app::autoplay::Aim> move = planner.Plan(from);
  ASSERT_TRUE(move.has_value());
  EXPECT_EQ(move->kind, app::autoplay::Aim::Kind::MOVE);
  EXPECT_EQ(move->flightsToStrike, 3);
  EXPECT_FALSE(planner.Strike(move->landing).has_value());
  // A crate in plain sight of the hero, level with him, the right wall behind it to land on.
  engine::GameObject* crate = engine::GameObject::Create("Crate");
  crate->SetTag("Box");
  crate->SetLayer(engine::Physics::NameToLayer("Box"));
  crate->transform()->SetPosition(from + glm::vec3(1.2f, 0.0f, 0.0f));
  crate->AddComponent<engine::BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
  const std::optional<app::autoplay::Aim> kick = planner.Strike(from);
  ASSERT_TRUE(kick.has_value());
  EXPECT_EQ(kick->kind, app::autoplay::Aim::Kind::CRATE);
  EXPECT_FALSE(planner.StrikeFoe(from).has_value());
  // The kick aims at the centre of the crate's colliders, children included, as they are now.
  EXPECT_NEAR(kick->direction.y, 0.0f, 1e-4f);
  engine::GameObject* lid = engine::GameObject::Create("Lid");
  lid->SetLayer(engine::Physics::NameToLayer("Box"));
  lid->transform()->SetParent(crate->transform(), false);
  lid->transform()->SetLocalPosition({0.0f, 0.2f, 0.0f});
  lid->AddComponent<engine::BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
  const auto aimY = [&] {
    const std::optional<app::autoplay::Aim> aim = planner.Strike(from);
    return aim ? aim->direction.y : -1.0f;
  };
  EXPECT_GT(aimY(), 0.05f) << "a collider added below the crate raises its centre";
  lid->SetActive(false);
  EXPECT_NEAR(aimY(), 0.0f, 1e-4f) << "a switched-off part does not count";
  lid->SetActive(true);
  EXPECT_GT(aimY(), 0.05f);
  engine::DestroyImmediate(lid);
  EXPECT_NEAR(aimY(), 0.0f, 1e-4f) << "nor does a destroyed one";
  // Switched off, the crate is out of sight.
  crate->SetActive(false);
  EXPECT_FALSE(planner.Strike(from).has_value());
}

TEST(AutoplayLevels, ReadsRangesAndListsAndRefusesTheRest) {
  const std::vector<std::pair<std::string, std::vector<int>>> cases = {
      {"1-10", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}, {"3", {3}}, {"1,4,7-9", {1, 4, 7, 8, 9}},
      {"", {}},  {"0", {}}, {"5-2", {}}, {"2-", {}}, {"a", {}}, {"1,,2", {}}, {"3 ", {}}};
  for (const auto& [text, levels] : cases) EXPECT_EQ(app::autoplay::ParseLevels(text), levels) << text;
}

class AutoplayStepTest : public AutoplayTest {
 protected:
  json Run(const json& script) { return LastDump(script, {app::AddTutorialScenario}, error); }
  std::string error;
};

TEST_F(AutoplayStepTest, PlaysTheLoadedLevelFromItsHomeScreenAndDumpsTheResult) {
  StartGame({{"LRX_PLAY_LEVEL", 1}, {"TUT_ROOM_1", 1}});
  const json dump = Run(json::parse(R"([{"autoplay": {"timeout": 90}}, {"dump": "end"}])"));
  ASSERT_EQ(error, "");
  const json& result = dump["autoplay"];
  EXPECT_EQ(result["level"], "Levels/Level 1");
  EXPECT_EQ(result["attempts"], 1) << "the step plays once: it never reloads";
  EXPECT_GE(result["touches"].get<int>(), 1);
  EXPECT_EQ(result["won"], result["end"] == "won") << result.dump();
  EXPECT_EQ(result["won"], Lumora::HeroWorld::CountEnemyAlive() == 0) << result.dump();
}

TEST_F(AutoplayStepTest, RefusesOptionsItDoesNotKnow) {
  StartGame({{"LRX_PLAY_LEVEL", 2}, {"TUT_ROOM_1", 1}});
  const std::vector<std::pair<json, std::string>> cases = {
      {json::parse(R"({"autoplay": {"speed": 2}})"), "unknown option \"speed\""},
      {json::parse(R"({"autoplay": {"timeout": -1}})"), "timeout: expected seconds above 0"},
      {json::parse(R"({"autoplay": "fast"})"), "expected true or an object of options"}};
  for (const auto& [step, message] : cases) {
    Run(json::array({step}));
    EXPECT_NE(error.find(message), std::string::npos) << error;
  }
}

}  // namespace
