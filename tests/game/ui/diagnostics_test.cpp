// The diagnostics of the game scene: the offline dialog (and the MREC it hides and gives
// back), the debug panel's no-ads switch and level jump, the random level background, and the
// canvas fit that follows the screen's shape.
#include <set>
#include <string>
#include <vector>

#include "engine/core/Find.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAutomation.h"
#include "game/core/Data.h"
#include "game/sdk/MediationManager.h"
#include "game/sdk/Mrec.h"
#include "game/ui/CanvasFit.h"
#include "game/ui/DebugView.h"
#include "game/ui/RandomBG.h"
#include "game/ui/SystemCheck.h"
#include "tests/game/flow/FlowWorld.h"

namespace {

using Lumora::UI::DebugView;
using Lumora::UI::SystemCheck;
using TessaroSDK::MediationManager;

// Plays the offline dialog and the debug panel in a fully started game, and checks the background
// choice and the canvas fit on a bare runtime. StartLevel writes the saved keys and launches, and
// tests call it again within a loop to begin each case afresh. The connection is switched through
// Services, and its effect is read a frame later from SystemCheck and the mediation manager.
// Buttons are pressed by name, and a refused press is a result in itself: the button is covered or
// not there.
class DiagnosticsTest : public flowtest::FlowWorld {
 protected:
  // The tutorial rooms are marked done so that the level itself loads, and `hien_qc` at 1 leaves
  // the ad layer on, which the MREC test needs. `extra` adds keys for a single test.
  void StartLevel(int32_t level, std::vector<std::pair<std::string, int32_t>> extra = {}) {
    std::vector<std::pair<std::string, int32_t>> keys = {{"LRX_LEVEL", level}, {"LRX_PLAY_LEVEL", level},
                                                         {"TUT_ROOM_1", 1},    {"TUT_ROOM_2", 1},
                                                         {"TUT_ROOM_3", 1},    {"hien_qc", 1}};
    keys.insert(keys.end(), extra.begin(), extra.end());
    Preset(keys);
    StartGame("GamePlay");
    Frames(2);
  }
  engine::GameObject* Dialog() { return SystemCheck::instance()->_internetDailog.Get(); }
  // A missing Mrec component also reads as not visible.
  bool MrecVisible() {
    const auto* mrec = MediationManager::Instance()->GetComponent<TessaroSDK::Mrec>();
    return mrec && mrec->IsVisible();
  }
};

TEST_F(DiagnosticsTest, OfflineTheDialogBlocksTheGameAndTheMrecComesBackOnlyIfItWasWanted) {
  // The second round matters as much as the first: coming back online must not show an MREC that
  // nobody asked for.
  for (bool wanted : {true, false}) {
    SCOPED_TRACE(wanted ? "MREC wanted" : "MREC not wanted");
    StartLevel(4);
    MediationManager::Instance()->Init();
    Seconds(2.0);  // the mediation SDK comes up and the MREC loads
    ui()->ShowGameScreen();
    // Puts a real button behind the dialog, for the press that must be refused below.
    ui()->ShowWinScreen();
    MediationManager::Instance()->ShowMrec(wanted);
    Frames(1);
    // Fixes the state before the connection drops, so the last check of the round shows it was
    // restored.
    ASSERT_EQ(MrecVisible(), wanted);
    ASSERT_NE(SystemCheck::instance(), nullptr);
    EXPECT_FALSE(Dialog()->activeSelf());

    // Apply answers with an empty text when the change was accepted.
    ASSERT_EQ(services::Services::Current().Apply({{"online", false}}), "");
    Frames(1);
    EXPECT_TRUE(Dialog()->activeSelf()) << "within a frame";
    EXPECT_FALSE(SystemCheck::instance()->IsConnectInternet());
    EXPECT_FALSE(MrecVisible());
    // The dialog takes the touch: the result screen's buttons behind it cannot be pressed.
    EXPECT_FALSE(engine::ui::Press("ResultScreen.ClickGetBaseMoney"));
    EXPECT_TRUE(engine::ui::Press("SystemCheck.GoToWifiSetting"));
    // Both rounds expect exactly 1, so the count has to begin again with each StartLevel.
    EXPECT_EQ(services::Services::Current().WifiSettingsRequests(), 1);

    ASSERT_EQ(services::Services::Current().Apply({{"online", true}}), "");
    Frames(1);
    EXPECT_FALSE(Dialog()->activeSelf());
    EXPECT_TRUE(SystemCheck::instance()->IsConnectInternet());
    EXPECT_EQ(MrecVisible(), wanted);
  }
}

TEST_F(DiagnosticsTest, TheDebugPanelJumpsToAWholeNumberAndSwitchesTheAdsOff) {
  struct Case {
    const char* text;
    int32_t level;  // the level afterwards
  };
  // Level 4 means no jump, and no text here asks for 4. Spaces around a number are ignored, so " 7
  // " jumps to 7, but "12abc" is refused as a whole and not cut to 12. Zero, words and an empty
  // field leave the level alone.
  for (const Case& c : std::vector<Case>{{"12", 12}, {" 7 ", 7}, {"abc", 4}, {"12abc", 4}, {"0", 4}, {"", 4}}) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    StartLevel(4, {{DebugView::kSettingKey, 1}});
    DebugView* debug = engine::FindObjectOfType<DebugView>();
    ASSERT_NE(debug, nullptr) << "shown behind its setting";
    EXPECT_TRUE(engine::ui::Press("DebugView.OnInputSelect"));
    EXPECT_TRUE(MediationManager::IsSkipResumeAds) << "the keyboard may leave the app";
    debug->input.Get()->SetText(c.text);
    EXPECT_TRUE(engine::ui::Press("DebugView.OnInputEnd"));
    Frames(2);
    EXPECT_EQ(Lumora::Data::GetLevel(), c.level);
    EXPECT_EQ(Lumora::Data::GetPlayLevel(), c.level);
    // The log line must appear exactly when the level changed, so a refused text may not log a
    // jump.
    EXPECT_EQ(LogHas("debug: jump to level"), c.level != 4);
    // The flag is static; clearing it makes the next case prove that selecting the field sets it.
    MediationManager::IsSkipResumeAds = false;
  }
  // The no-ads switch.
  StartLevel(4, {{DebugView::kSettingKey, 1}});
  EXPECT_TRUE(engine::ui::Press("DebugView.OnToggleChange"));
  EXPECT_TRUE(Lumora::CONFIG::IS_HACK_ADS);
  // The second press also leaves the static switch off for the tests that follow.
  EXPECT_TRUE(engine::ui::Press("DebugView.OnToggleChange"));
  EXPECT_FALSE(Lumora::CONFIG::IS_HACK_ADS);
}

TEST_F(DiagnosticsTest, WithoutItsSettingTheDebugPanelIsNotThere) {
  StartLevel(4);
  EXPECT_EQ(engine::FindObjectOfType<DebugView>(), nullptr);
  EXPECT_FALSE(engine::ui::Press("DebugView.OnInputEnd"));
}

TEST(RandomBGTest, EveryBackgroundCanBeDrawnAndNothingElse) {
  engine::Runtime runtime;
  std::vector<engine::SharedMaterial> materials;
  for (int i = 0; i < 3; ++i) materials.push_back(std::make_shared<engine::Material>());
  std::set<const engine::Material*> drawn;
  // If the three were drawn evenly, the chance of missing one in 40 draws would be about 3 ×
  // (2/3)^40, under one in a million. The seeds are fixed, so the result is the same on every run.
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    engine::Random::InitState(seed);
    engine::GameObject* bg = engine::GameObject::Create("BG");
    auto* renderer = bg->AddComponent<engine::MeshRenderer>();
    auto* random = bg->AddComponent<Lumora::UI::RandomBG>();
    // The list and the renderer are set before the frame runs, because the component makes its
    // choice during that frame.
    random->bgMar = materials;
    random->mesh = renderer;
    runtime.RunFrames(1);
    // Compared by address, so the renderer must share the listed material and not hold a copy.
    const engine::Material* chosen = renderer->sharedMaterial().get();
    ASSERT_TRUE(chosen == materials[0].get() || chosen == materials[1].get() || chosen == materials[2].get());
    drawn.insert(chosen);
    engine::Destroy(bg);
  }
  EXPECT_EQ(drawn.size(), 3u);
}

TEST(CanvasFitTest, TheCanvasFollowsTheScreenAndACanvasPutOnLaterIsFittedToo) {
  engine::Runtime runtime;
  engine::GameObject* node = engine::GameObject::Create("Canvas");
  node->AddComponent<Lumora::UI::CanvasFit>();
  runtime.RunFrames(1);  // no canvas yet: nothing to fit
  struct Case {
    int width, height;
    float match;
  };
  // Width over height is 0.75 for the tablet and about 0.46 for the tall phone; the wider shape
  // must match by 1, the narrower by 0.
  const Case tablet{1536, 2048, 1.0f}, tallPhone{1080, 2340, 0.0f};
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    auto* canvas = node->AddComponent<engine::Canvas>();
    // The tablet comes twice so that the change is seen in both directions. It also leaves the
    // screen at tablet size for the second round, where the new canvas must be fitted although the
    // size has not changed.
    for (const Case c : {tablet, tallPhone, tablet}) {
      engine::Screen::SetSize(c.width, c.height);
      runtime.RunFrames(1);
      EXPECT_EQ(canvas->matchWidthOrHeight, c.match) << c.width << "x" << c.height;
    }
    // The canvas goes; the next one put on the object is fitted as the first was.
    engine::Destroy(canvas);
    runtime.RunFrames(1);
  }
  // The screen size is shared by the whole process, so it is set to a plain portrait shape for
  // whatever runs next.
  engine::Screen::SetSize(1080, 1920);
}

}  // namespace
