// The tutorial room through the whole game: play shows the demonstration and keeps the hero
// waiting, the first touch releases him, the demonstration loops on fresh copies with a
// computer-driven hero, a room's win hides the small screen, and a level without a tutorial
// plays normally.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/render/RenderTexture.h"
#include "engine/ui/RectTransform.h"
#include "game/core/HeroWorld.h"
#include "game/core/LoadLevel.h"
#include "game/tutorial/TutorialController.h"
#include "game/tutorial/TutorialElement.h"
#include "game/tutorial/TutorialView.h"
#include "game/ui/ResultScreen.h"
#include "game/ui/UIManager.h"
#include "tests/support/PlayWorld.h"
#include "tests/support/TestFoe.h"

namespace {

using Lumora::Controller::PlayerController;
using nlohmann::json;

// Takes a whole game from the home screen into the tutorial room and watches it through the live
// TutorialController. StartRoom rewrites the room and launches the game, so every test calls it
// before anything else. The start button moves the state from BEFORE_PLAY to WAITING_FIRST_TOUCH,
// and a touch moves it on to PLAYING. The helpers look up the controller, the UI and the
// demonstration copy anew on each call, because the copy is replaced whenever a run ends.
constexpr glm::vec2 kCentre{540.0f, 960.0f};

class TutorialRoomTest : public playtest::PlayWorld {
 protected:
  /// The shipped room with one stand-in enemy, its demonstration worked by `script`.
  void StartRoom(const std::string& script = "Tutorial1") {
    // Starts from the shipped file, so the tests follow the real layout; only the enemies and the
    // demonstration's script are swapped.
    json room = ReadJson(std::string(LUMORA_CONTENT_DIR) + "/Levels/TutorialRoom.json");
    for (json& child : room["children"]) {
      // The whole list is replaced, which leaves Foe as the one enemy whose defeat wins the room.
      if (child["name"] == "Enemies")
        child["children"] = json::array({{{"name", "Foe"},
                                          {"tag", "Enemy"},
                                          {"layer", "Enemy"},
                                          {"transform", {{"position", {2.0, 0.0, -6.9}}}},
                                          {"components", json::array({{{"type", "TestFoe"}}})}}});
      // The script is taken to be the first component of the "Script" part; another component
      // placed ahead of it in the room file would be renamed instead.
      if (child["name"] == "Demonstration")
        for (json& part : child["children"])
          if (part["name"] == "Script") part["components"][0]["type"] = script;
    }
    // Must come before StartGame, which loads the room.
    Lay("Levels/TutorialRoom.json", room);
    StartGame();  // a fresh install: play level 1, its tutorial room due
    ASSERT_NE(tutorial(), nullptr) << "the tutorial room did not load";
  }
  static TutorialController* tutorial() { return TutorialController::Instance(); }
  static Lumora::UI::UIManager* ui() { return engine::FindObjectOfType<Lumora::UI::UIManager>(); }
  // A null object counts as hidden, so a copy that has been destroyed can be asked about too. An
  // object that is active itself but sits under an inactive parent is hidden as well.
  static bool Shown(const engine::GameObject* o) { return o && o->activeInHierarchy(); }
  static bool MaskShown() { return Shown(ui()->mark.Get()); }
  static float MiniY() {
    return tutorial()->miniScreen.Get()->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition.y;
  }
  static float UpY() {
    return tutorial()->upAnchor.Get()->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition.y;
  }
  // One visible mark is enough for true, so expecting false demands that all of them are hidden.
  static bool MarksShown() {
    for (const auto& m : tutorial()->mark)
      if (Shown(m.Get())) return true;
    return false;
  }
  // Searches below the copy only, which keeps the player's own hero out of the result. Gives null
  // while no copy stands.
  static PlayerController* DemoHero() {
    engine::GameObject* clone = tutorial()->clone.Get();
    return clone ? clone->GetComponentInChildren<PlayerController>() : nullptr;
  }
};

TEST_F(TutorialRoomTest, PlayShowsTheDemonstrationAndOnlyTheFirstTouchReleasesTheHero) {
  StartRoom();
  PlayerController* hero = PlayerController::Instance();
  ASSERT_NE(hero, nullptr);
  // Before play: nothing of the tutorial shows; the picture uses a format the device has.
  EXPECT_EQ(tutorial()->state, TutorialController::BEFORE_PLAY);
  EXPECT_FALSE(Shown(tutorial()->view.Get()));
  EXPECT_FALSE(Shown(tutorial()->resetObj.Get()));
  EXPECT_FALSE(Shown(tutorial()->hand.Get()));
  EXPECT_EQ(tutorial()->renderTexture->format(), engine::RenderTextureFormat::ARGB32);
  // A touch on the home screen starts nothing.
  Down({540.0f, 1500.0f});
  Up({540.0f, 1500.0f});
  EXPECT_EQ(tutorial()->state, TutorialController::BEFORE_PLAY);

  ASSERT_TRUE(Press("HomeScreen.ClickStartGame"));
  EXPECT_EQ(tutorial()->state, TutorialController::WAITING_FIRST_TOUCH);
  EXPECT_TRUE(Shown(tutorial()->view.Get()));
  EXPECT_TRUE(MaskShown());
  EXPECT_TRUE(MarksShown());
  EXPECT_NE(tutorial()->clone.Get(), nullptr);
  // A full second without a touch, so that a hero released late by the button alone would be
  // caught.
  Seconds(1.0);
  EXPECT_FALSE(hero->isStartGame) << "pressing play alone does not let the hero act";
  // Read before the touch, because the touch is what starts the small screen's rise.
  const float startY = MiniY();

  Down(kCentre);
  // Checked between Down and Up: the press itself counts, not the release.
  EXPECT_EQ(tutorial()->state, TutorialController::PLAYING);
  EXPECT_TRUE(hero->isStartGame);
  EXPECT_FALSE(MaskShown());
  EXPECT_FALSE(MarksShown());
  EXPECT_TRUE(Shown(tutorial()->hand.Get()));
  // The view is inactive by now, so the search has to include inactive objects; otherwise it would
  // return null and the call on it would fail.
  EXPECT_FALSE(Shown(engine::FindObjectOfType<TutorialView>(true)->gameObject())) << "the hint goes at the first touch";
  Up(kCentre);
  Seconds(TutorialController::kMiniScreenRise + 0.1);
  // Without this check, a screen that already stood at its upper place would pass the next line
  // without moving.
  EXPECT_NE(startY, UpY());
  EXPECT_FLOAT_EQ(MiniY(), UpY());

  // Later touches change nothing of the sequence.
  Down(kCentre);
  Up(kCentre);
  Seconds(0.2);
  EXPECT_EQ(tutorial()->state, TutorialController::PLAYING);
  EXPECT_FLOAT_EQ(MiniY(), UpY());
  EXPECT_TRUE(Shown(tutorial()->hand.Get()));
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// One demonstration and what to expect of it. `runSeconds` is the length of a single run, and the
// waits in the test are worked out from it. `heads` has length 1 (0.6² + 0.8² = 1), so a movement
// projected on it comes out in world units.
struct Demonstration {
  const char* script;
  double runSeconds;
  glm::vec2 heads;  // the way the demonstration hero flies
};

class DemonstrationTest : public TutorialRoomTest, public ::testing::WithParamInterface<Demonstration> {};

TEST_P(DemonstrationTest, LoopsOnFreshCopiesWithAComputerDrivenHero) {
  const Demonstration d = GetParam();
  StartRoom(d.script);
  ASSERT_TRUE(Press("HomeScreen.ClickStartGame"));
  // Held as a Ref because it reads as null once the copy is destroyed, which the test checks
  // later; a raw pointer would dangle.
  engine::Ref<engine::GameObject> first = tutorial()->clone;
  PlayerController* demo = DemoHero();
  ASSERT_NE(demo, nullptr);
  EXPECT_NE(demo, PlayerController::Instance()) << "the demonstration hero is never the player's";
  EXPECT_TRUE(demo->isBot);
  const glm::vec3 realStart = PlayerController::Instance()->transform()->position();
  Seconds(0.2);
  // Taken 0.2 s into the run, as the mark from which the flight is measured and to which the next
  // copy is compared.
  const glm::vec3 demoStart = demo->transform()->position();

  // For a run of 6.0 s the clock goes 0.2, then 4.6 after this wait, 5.9 after the next and 6.1
  // after the last, so the checks fall on either side of the end. A run of 6.6 s is checked at 6.5
  // and 6.7 in the same way.
  Seconds(d.runSeconds - 1.6);  // the touch was worked and the flight is over
  const glm::vec3 moved = demo->transform()->position() - demoStart;
  // The dot product counts only the distance covered along `heads`; a flight sideways or backwards
  // does not pass.
  EXPECT_GT(moved.x * d.heads.x + moved.y * d.heads.y, 1.0f) << "the demonstration hero did not fly";
  Seconds(1.3);  // just before the run ends
  EXPECT_EQ(tutorial()->clone.Get(), first.Get());
  Seconds(0.2);  // just after
  Frames(1);
  EXPECT_EQ(first.Get(), nullptr) << "the old copy goes with its routines";
  ASSERT_NE(tutorial()->clone.Get(), nullptr);
  EXPECT_NE(DemoHero(), nullptr);
  // The new run is barely begun, so its hero still stands near the mark, while the old one had
  // moved more than 1 unit along its way.
  EXPECT_NEAR(glm::distance(DemoHero()->transform()->position(), demoStart), 0.0f, 0.05f)
      << "each run starts from a fresh copy";
  EXPECT_EQ(PlayerController::Instance()->transform()->position(), realStart)
      << "the demonstration never moves the player's hero";
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// The script name becomes part of the test name, so it must be unique here and use only characters
// GoogleTest accepts in names.
INSTANTIATE_TEST_SUITE_P(Scripts, DemonstrationTest,
                         ::testing::Values(Demonstration{"Tutorial1", 6.0, {1.0f, 0.0f}},
                                           Demonstration{"Tutorial3", 6.6, {0.6f, 0.8f}}),
                         [](const auto& param) { return std::string(param.param.script); });

TEST_F(TutorialRoomTest, TheHeroHidesTheSmallScreenOnAWinAndTheHookGoesWithTheRoom) {
  StartRoom();
  ASSERT_TRUE(Press("HomeScreen.ClickStartGame"));
  // Makes sure the screen is up first, so the hidden state below is the work of the call.
  ASSERT_TRUE(Shown(tutorial()->miniScreen.Get()->gameObject()));
  Lumora::HeroWorld::HideTutorialMiniScreen();
  EXPECT_FALSE(Shown(tutorial()->miniScreen.Get()->gameObject()));

  // The room done, the same play level loads its real level: no tutorial any more.
  Lumora::LoadLevel::SaveRoomTutorial();
  // The room has to be recorded as done before this load, or the same play level would bring the
  // tutorial back.
  engine::SceneManager::LoadScene("GamePlay");
  Frames(3);
  EXPECT_EQ(TutorialController::Instance(), nullptr);
  Lumora::HeroWorld::HideTutorialMiniScreen();  // nothing to hide, nothing breaks
  ASSERT_TRUE(Press("HomeScreen.ClickStartGame"));
  ASSERT_NE(PlayerController::Instance(), nullptr);
  EXPECT_TRUE(PlayerController::Instance()->isStartGame) << "a level without a tutorial plays at once";
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(TutorialRoomTest, TheEndPanelOfAWonRoomShowsAloneWithNothingOfTheLessonOverIt) {
  StartRoom();
  ASSERT_TRUE(Press("HomeScreen.ClickStartGame"));
  Down(kCentre);
  Up(kCentre);
  Seconds(1.0);
  ASSERT_TRUE(Shown(tutorial()->hand.Get())) << "the hand and its hint show while the lesson runs";
  // The hero reaches the room's only enemy: the room is won.
  engine::GameObject* foe = engine::GameObject::Find("TutorialRoom/Enemies/Foe");
  ASSERT_NE(foe, nullptr);
  // The hero is set down 0.95 above the foe instead of being flown there, so the win does not
  // depend on aiming a touch.
  PlayerController::Instance()->transform()->SetPosition(foe->transform()->position() + glm::vec3(0, 0.95f, 0));
  engine::GameObject* endPanel = ui()->resultScreen.Get()->endTutObj.Get();
  ASSERT_NE(endPanel, nullptr);
  // Waits up to 360 frames, 6 s at 60 frames a second, and stops as soon as the panel shows, so
  // the exact delay after the win is not fixed here.
  for (int i = 0; i < 6 * 60 && !Shown(endPanel); ++i) Frames(1);
  ASSERT_TRUE(Shown(endPanel)) << "the end-of-tutorial panel";
  EXPECT_FALSE(Shown(tutorial()->view.Get()));
  EXPECT_FALSE(Shown(tutorial()->miniScreen.Get()->gameObject())) << "the small screen and its frame";
  EXPECT_FALSE(Shown(tutorial()->hand.Get())) << "the hand with its hint";
  EXPECT_FALSE(MarksShown());
  // The demonstration stops with the room: no new run comes back over the panel.
  Seconds(8.0);
  // The 8 s wait is longer than a whole 6.0 s run of Tutorial1, so a loop still alive would have
  // started another copy. Either a hidden or a destroyed copy satisfies this.
  EXPECT_FALSE(Shown(tutorial()->clone.Get()));
  EXPECT_FALSE(Shown(tutorial()->view.Get()));
  EXPECT_TRUE(Shown(endPanel));
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(TutorialRoomTest, TheTutorialScreensStartButtonRecordsTheStartAndCloses) {
  StartRoom();
  // The default of 0 also covers a key that was never written; the 1 read later must therefore
  // come from the button.
  ASSERT_EQ(engine::Store::GetInt(Lumora::CONFIG::KEY_TUTORIAL, 0), 0);
  ui()->ShowTutorialScreen();
  Frames(1);
  ASSERT_TRUE(Press("TutorialScreen.ClickStart"));
  EXPECT_EQ(engine::Store::GetInt(Lumora::CONFIG::KEY_TUTORIAL, 0), 1);
  EXPECT_EQ(engine::ui::FindPressable("TutorialScreen.ClickStart"), nullptr) << "the panel closed";
}

}  // namespace
