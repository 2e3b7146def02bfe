// The app's start through the boot scene, played as a scenario script: the slow bar, the
// release into the game scene, the home screen, and the game's steps and dump keys.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameScenario.h"
#include "app/ScenarioRunner.h"
#include "engine/store/SettingsStore.h"
#include "tests/game/flow/FlowWorld.h"

namespace flowtest {
namespace {

using nlohmann::json;

// Boots the game on its scratch data directory and checks when the boot screen lets go and what
// the scenario steps report. Most tests hand a JSON script to Play, which starts the game, runs
// the steps and turns the text written by the dump steps into one JSON value per line. The tests
// that need an object or a static flag between frames start the game themselves and step it
// directly. Anything the game reads at start, such as the services file, has to be on disk before
// Play or StartGame is called.
class BootScenarioTest : public FlowWorld {
 protected:
  // Plays `script` from the boot scene of a fresh install; returns the dump lines.
  std::vector<json> Play(const json& script, std::string* error = nullptr) {
    // Ends a running game and clears the captured log and errors first, so Play can be called
    // repeatedly within one test.
    StartGame("");
    std::ostringstream out;
    app::ScenarioRunner runner(runtime(), out);
    // The game's own steps and dump keys are registered here, so this has to come before Run.
    app::AddGameScenario(runner);
    const std::string runError = runner.Run(script);
    // A caller that passes error expects a failure and judges the text itself; for the others a
    // script error fails the test.
    if (error)
      *error = runError;
    else
      EXPECT_EQ(runError, "");
    std::vector<json> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
  }
};

TEST_F(BootScenarioTest, FreshInstallIsReleasedByTheStartUpChainIntoTheTutorialRoomsHomeAndPlays) {
  const auto lines = Play(json::parse(R"([
    {"frames": 1}, {"dump": "boot"},
    {"wait": 4}, {"dump": "home"},
    {"press": "HomeScreen.ClickStartGame"}, {"dump": "play"}
  ])"));
  ASSERT_EQ(lines.size(), 3u);
  const json& boot = lines[0];
  EXPECT_EQ(boot["scene"], "Boot");
  // Comparing with nullptr asks for a JSON null: the key is present, but no screen is shown yet.
  EXPECT_EQ(boot["screen"], nullptr);
  EXPECT_EQ(boot["active"], json::array());
  EXPECT_EQ(boot["level_asset"], nullptr);
  EXPECT_EQ(boot["flags"], json::parse(R"({"MainMode": true, "PvpMode": false, "ShowPopupXmas": false,
      "ShowPopupSelectLevel": false, "isZoomIn": false, "isLoading": true})"));

  // fetch -> consent -> mediation -> app-open decision releases the bar long before its
  // own 1000 steps would (about 17 s).
  const json& home = lines[1];
  EXPECT_EQ(home["scene"], "GamePlay");
  EXPECT_EQ(home["screen"], "HOME");
  EXPECT_EQ(home["active"], json::array({"HomeScreen"}));
  EXPECT_EQ(home["level_asset"], "Levels/TutorialRoom");
  EXPECT_FALSE(home["flags"]["isLoading"].get<bool>());
  const auto& homeLog = home["log"];
  EXPECT_NE(std::find(homeLog.begin(), homeLog.end(), json("=====> show banner ui")), homeLog.end());

  const json& play = lines[2];
  EXPECT_EQ(play["screen"], "GAME");
  EXPECT_EQ(play["active"], json::array({"GamePlayScreen"}));
  EXPECT_EQ(play["store"]["start_game"], 1);
  EXPECT_EQ(play["sounds"], json::array({"UI"}));
  EXPECT_TRUE(play["analytics"].is_array());
  // The message is built only when the check fails, so front() is not reached on an empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(play["vibrations"], 0);
}

TEST_F(BootScenarioTest, AStalledStartUpChainIsReleasedByTheSlowBar) {
  // The remote-configuration fetch never answers in time: only the bar's 1000 steps and its
  // 0.5 s finish release the boot screen.
  std::filesystem::create_directories(dataDir);
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before Play starts the game. The directory is created first because opening a stream does not
  // create it.
  std::ofstream(dataDir / "services.json") << R"({"fetch_seconds": 1000})";
  // The bar's 1000 steps and 0.5 s (30 frames at 60 Hz) end near frame 1030. Frame 1025 falls
  // inside the finish and frame 1035 after the scene change.
  const auto lines = Play(json::parse(R"([
    {"frames": 1025}, {"dump": "finishing"},
    {"frames": 10}, {"dump": "home"}
  ])"));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["scene"], "Boot");
  EXPECT_FALSE(lines[0]["flags"]["isLoading"].get<bool>()) << "released, finishing the bar";
  EXPECT_EQ(lines[1]["scene"], "GamePlay");
  EXPECT_EQ(lines[1]["screen"], "HOME");
}

TEST_F(BootScenarioTest, AnEarlyReleaseFinishesTheBarInHalfASecond) {
  StartGame("");
  Frames(10);
  auto* loading = engine::FindObjectOfType<Lumora::LoadingScreen>();
  ASSERT_NE(loading, nullptr);
  EXPECT_TRUE(Lumora::LoadingScreen::isLoading);
  loading->LoadSceneImmediately();
  // The flag drops within the call, while the scene changes only after the bar has finished.
  EXPECT_FALSE(Lumora::LoadingScreen::isLoading);
  // 29 frames are 0.483 s, just short of the half second; two more make 0.517 s, just past it.
  Frames(29);
  EXPECT_EQ(SceneName(), "Boot");
  Frames(2);
  EXPECT_EQ(SceneName(), "GamePlay");
}

TEST_F(BootScenarioTest, ALateReleaseAfterTheBootDoesNothing) {
  StartGame("");
  Frames(1);
  Lumora::LoadingScreen::Instance()->LoadSceneImmediately();
  Frames(40);
  ASSERT_EQ(SceneName(), "GamePlay");
  Frames(2);
  // The Ref turns empty if its object is destroyed, so a second load of the game scene would show
  // in the check below, where a fresh search would simply find the new loader.
  const engine::Ref<Lumora::LoadLevel> loader = engine::FindObjectOfType<Lumora::LoadLevel>();
  ASSERT_TRUE(loader);
  // The boot scene and its screen are gone, so this call has no running bar to finish.
  Lumora::LoadingScreen::Instance()->LoadSceneImmediately();  // an app-open ad closing late
  // Longer than the half-second finish (40 frames are 0.67 s), so a wrongly started reload would
  // have happened by now.
  Frames(40);
  EXPECT_EQ(engine::FindObjectOfType<Lumora::LoadingScreen>(true), nullptr);
  EXPECT_TRUE(loader) << "the game scene was not loaded again";
  EXPECT_FALSE(Lumora::LoadingScreen::isLoading);
  EXPECT_TRUE(LogHas("LoadingScreen: made outside the boot scene"));
}

TEST_F(BootScenarioTest, RemoteValuesAreStoredAsTheFetchStoresThem) {
  const auto lines = Play(json::parse(R"([
    {"set_remote": {"rating_location": 12.9, "rating_popup": false, "ads_interval": -3.7, "greeting": "hi"}},
    {"dump": "stored"}
  ])"));
  ASSERT_EQ(lines.size(), 1u);
  const json& store = lines[0]["store"];
  // Fractions are cut towards zero: 12.9 becomes 12 and -3.7 becomes -3, where rounding down would
  // give -4. Booleans are stored as 0 or 1 and text stays text.
  EXPECT_EQ(store["rating_location"], 12);
  EXPECT_EQ(store["rating_popup"], 0);
  EXPECT_EQ(store["ads_interval"], -3);
  EXPECT_EQ(store["greeting"], "hi");
}

TEST_F(BootScenarioTest, BadGameStepsNameWhatIsWrong) {
  struct Case {
    const char* script;
    const char* error;
  };
  // The expected texts are fragments of the message. The number 1e12 is refused because a signed
  // 32-bit value ends at 2147483647.
  const Case cases[] = {
      {R"([{"press": "HomeScreen.ClickStartGame"}])", "nothing visible and interactable is bound to \"HomeScreen.ClickStartGame\""},
      {R"([{"press": 3}])", "expected a handler name"},
      {R"([{"set_remote": {"rating_popup": 1}}])", "\"rating_popup\" is a boolean variable"},
      {R"([{"set_remote": {"rating_location": "5"}}])", "\"rating_location\" is a number variable"},
      {R"([{"set_remote": {"x": 1e12}}])", "does not fit in 32 bits"},
      {R"([{"focus": "yes"}])", "expected true"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    std::string error;
    // Passing error keeps Play from failing on the error this test wants. The game is started anew
    // for each script, so a bad step leaves no running game to the next.
    Play(json::parse(c.script), &error);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

// Notes each focus change in order, so a missing, repeated or swapped call shows in the list.
class FocusProbe : public engine::Component {
 public:
  std::vector<bool> seen;
  void OnApplicationFocus(bool hasFocus) override { seen.push_back(hasFocus); }
};

TEST_F(BootScenarioTest, FocusStepReachesTheComponents) {
  StartGame("");
  // Play cannot be used here: the probe has to be added after the game has started and before the
  // script runs.
  auto* probe = engine::GameObject::Create("Probe")->AddComponent<FocusProbe>();
  std::ostringstream out;
  app::ScenarioRunner runner(runtime(), out);
  app::AddGameScenario(runner);
  // Two frames in total keep the game well short of leaving the boot scene, so the probe is still
  // there to be read.
  EXPECT_EQ(runner.Run(json::parse(R"([{"frames": 1}, {"focus": false}, {"frames": 1}, {"focus": true}])")), "");
  // The exact list also rules out a focus call made by the start itself.
  EXPECT_EQ(probe->seen, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace flowtest
