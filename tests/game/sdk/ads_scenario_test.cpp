// The scenario runner's "services" step and "ads" dump key.
#include <sstream>

#include "app/AdsScenario.h"
#include "app/ScenarioRunner.h"
#include "tests/game/sdk/SdkWorld.h"

namespace sdktest {
namespace {

using nlohmann::json;

// Drives the ad layer through scenario scripts and checks both the simulation's config and the
// dumped JSON. Each test starts the services before running the ads steps, because those steps act
// on the current simulation. The runner is given the fixture's stream, which is declared before it
// and so outlives it.
class AdsScenarioTest : public SdkWorld {
 protected:
  std::ostringstream out;
  app::ScenarioRunner runner{runtime, out};
};

TEST_F(AdsScenarioTest, TheServicesStepChangesTheSimulationAndTheDumpShowsTheAdLayer) {
  StartServices();
  app::AddAdsScenario(runner);
  engine::Store::SetInt("hien_qc", 1);
  TessaroSDK::MediationManager::Instance()->Init();
  // The shorter fill is set before the 1 s wait. With a single dump in the script, the whole
  // stream can be parsed as one document.
  const std::string error = runner.Run(json::parse(R"([
    {"services": {"rewarded_outcome": "closed_early", "fill_seconds": 0.5}},
    {"wait": 1.0},
    {"dump": "started"}
  ])"));
  ASSERT_EQ(error, "");
  EXPECT_EQ(platform->simulatedMediation()->config().rewardedOutcome, services::ShowOutcome::CLOSED_EARLY);
  const json dump = json::parse(out.str());
  const json& ads = dump["ads"];
  EXPECT_EQ(ads["initialized"], true);
  EXPECT_EQ(ads["showing"], false);
  EXPECT_EQ(ads["interstitials_shown"], 0);
  EXPECT_EQ(ads["rewarded_shown"], 0);
  EXPECT_EQ(ads["rewarded_earned"], 0);
  EXPECT_EQ(ads["mrec"], false);
  EXPECT_EQ(ads["banner"], "hidden");
  EXPECT_EQ(ads["app_open_shown"], 0);
  EXPECT_EQ(ads["consent_shown"], false);
  EXPECT_TRUE(ads["time_since_inter"].is_number());
}

TEST_F(AdsScenarioTest, ABadSimulationValueIsAnErrorNamingIt) {
  StartServices();
  app::AddAdsScenario(runner);
  const std::string error = runner.Run(json::parse(R"([{"services": {"fail_loads": -2}}])"));
  EXPECT_NE(error.find("fail_loads"), std::string::npos) << error;
  // The rejected -2 is not stored; the count is still 0.
  EXPECT_EQ(platform->simulatedMediation()->config().failLoads, 0);
}

}  // namespace
}  // namespace sdktest
