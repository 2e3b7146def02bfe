// The ad layer's start-up: the first remote result, the consent step, the mediation SDK,
// the start-up decision that releases the boot screen; and the remote values as the fetch
// stores them.
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/core/LoadingScreen.h"
#include "game/sdk/CheckQC.h"
#include "game/sdk/UMPManager.h"
#include "game/sdk/remote/TS_Data.h"
#include "tests/game/sdk/SdkWorld.h"

using namespace TessaroSDK;

namespace sdktest {
namespace {

// These tests boot the ad layer's components on one object and let frames carry them from the
// remote result through consent and mediation to the release of the boot screen. Boot applies the
// simulation settings and makes the services current before it adds the components, so the chain
// meets the chosen conditions from its first frame. Progress is read from log lines, stored values
// and the static flags of the managers. The last two tests look at the values themselves: how
// fetched ones are stored, and how invalid settings are rejected.
class StartupChainTest : public SdkWorld {
 protected:
  void TearDown() override {
    Lumora::LoadingScreen::isLoading = false;
    // The subscriber list is static and outlives the test, so it is emptied before the base
    // fixture is torn down.
    FirebaseManager::OnRemoteConfigFetched.Clear();
    SdkWorld::TearDown();
  }
  /// The boot scene's SDK object with the chain on it, the boot screen up.
  void Boot(const nlohmann::json& simulation = nlohmann::json::object()) {
    services::ServicesConfig config;
    config.dataDir = dataDir;
    platform = std::make_unique<services::Services>(config);
    ASSERT_EQ(platform->Apply(simulation), "");
    services::Services::SetCurrent(platform.get());
    // Raised before the components are added, so a lowered flag later is the chain's own work.
    Lumora::LoadingScreen::isLoading = true;
    engine::GameObject* sdk = engine::GameObject::Create("SDK");
    sdk->AddComponent<FirebaseManager>();
    sdk->AddComponent<MediationManager>();
    sdk->AddComponent<UMPManager>();
    sdk->AddComponent<CheckQC>();
  }
  bool LogHas(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }
};

TEST_F(StartupChainTest, AFreshInstallIsReleasedByTheChainWithinSeconds) {
  Boot();
  runtime.RunFor(3.0);
  EXPECT_TRUE(LogHas("AOA start"));
  // A successful fetch reports result 2; the offline test below expects 1.
  EXPECT_TRUE(LogHas("Check QC Receive firebase result 2"));
  EXPECT_TRUE(MediationManager::IsInit());
  EXPECT_TRUE(MediationManager::IsInitialize()) << "the SDK came up and started the units";
  EXPECT_FALSE(Lumora::LoadingScreen::isLoading) << "released long before the 17 s fallback";
  EXPECT_TRUE(FirebaseManager::Instance()->isCheckAOA);
  EXPECT_EQ(engine::Store::GetInt("remote_check_qc"), 1);
  // The default is 1, so reading 0 shows that the launch was recorded.
  EXPECT_EQ(engine::Store::GetInt("IS_NEW_USER", 1), 0);
  EXPECT_EQ(platform->simulatedConsent()->FormsShown(), 0);
  EXPECT_EQ(runtime.time().timeScale, 1.0f) << "no visible pause without a form";
}

TEST_F(StartupChainTest, OfflineTheBootScreenGoesAtOnceAndAdsStartWithoutAForm) {
  Boot({{"online", false}});
  runtime.RunFor(1.0);
  EXPECT_TRUE(LogHas("Check QC Receive firebase result 1"));
  EXPECT_TRUE(LogHas("check AOA:1"));
  EXPECT_FALSE(Lumora::LoadingScreen::isLoading);
  EXPECT_TRUE(MediationManager::IsInit()) << "an update error starts the ad layer anyway";
  EXPECT_EQ(platform->simulatedConsent()->FormsShown(), 0);
}

TEST_F(StartupChainTest, ARequiredFormFreezesTimeUntilItIsDismissed) {
  // The form would stay up for 60 s, far longer than the test runs, so only the explicit dismissal
  // can end it.
  Boot({{"consent_required", true}, {"consent_form_seconds", 60.0}});
  runtime.RunFor(2.0);
  ASSERT_TRUE(platform->simulatedConsent()->IsFormShowing());
  EXPECT_EQ(runtime.time().timeScale, 0.0f);
  EXPECT_TRUE(runtime.Get<engine::AudioSystem>().IsPausedAll()) << "the sounds wait under the form too";
  EXPECT_FALSE(MediationManager::IsInit());
  const double scaled = engine::Time::TimeSinceStart();
  runtime.RunFor(5.0);
  // Exact equality is right here: at time scale 0 every frame adds nothing.
  EXPECT_EQ(engine::Time::TimeSinceStart(), scaled) << "no game time passes under the form";
  platform->simulatedConsent()->DismissForm();
  // No frame runs between the dismissal and these checks, so time, sound and the ad layer must all
  // resume within that call.
  EXPECT_EQ(runtime.time().timeScale, 1.0f);
  EXPECT_FALSE(runtime.Get<engine::AudioSystem>().IsPausedAll());
  EXPECT_TRUE(MediationManager::IsInit());
  // The release of the boot screen comes later in the chain and needs frames to get there.
  runtime.RunFor(2.0);
  EXPECT_FALSE(Lumora::LoadingScreen::isLoading);
}

TEST_F(StartupChainTest, WhenAdsMayNotBeRequestedTheAdLayerStaysOff) {
  // The form closes by itself after 1 s, so the 4 s run covers what follows it.
  Boot({{"consent_required", true}, {"consent_can_request_ads", false}, {"consent_form_seconds", 1.0}});
  runtime.RunFor(4.0);
  EXPECT_TRUE(LogHas("consent: ads may not be requested"));
  EXPECT_FALSE(MediationManager::IsInit());
  EXPECT_EQ(runtime.time().timeScale, 1.0f);
  EXPECT_TRUE(Lumora::LoadingScreen::isLoading) << "left to the boot screen's own fallback";
}

TEST_F(StartupChainTest, RemoteValuesAreStoredByTheirType) {
  // Read before Boot, so these are the built-in defaults and not fetched values.
  EXPECT_TRUE(TS_Data::GetBoolData("resume_ads")) << "a default of \"True\" reads as on before any fetch";
  EXPECT_EQ(TS_Data::GetIntData("rating_location"), 5);
  // Integers drop the fraction towards zero: 12.9 becomes 12, and -3.7 becomes -3, where rounding
  // down would give -4.
  Boot({{"remote_values", {{"rating_location", 12.9}, {"ads_interval", -3.7}, {"resume_ads", false},
                           {"greeting", "hi"}}}});
  runtime.RunFor(2.0);
  EXPECT_EQ(TS_Data::GetIntData("rating_location"), 12);
  EXPECT_EQ(TS_Data::GetIntData("ads_interval"), -3);
  EXPECT_FALSE(TS_Data::GetBoolData("resume_ads"));
  EXPECT_EQ(TS_Data::GetStringData("greeting"), "hi");
  EXPECT_FALSE(TS_Data::GetBoolData("hien_qc")) << "a key the server never sent stores its empty value";
  // The log carries the stored 12, not the 12.9 that was sent.
  EXPECT_TRUE(LogHas("Remote Config fetch success! variable: rating_location, value: 12, type Number"));
}

TEST_F(StartupChainTest, BadSimulationSettingsAreRefusedWithoutChangingAnything) {
  services::Services services;
  // Each entry is wrong in its own way: a negative duration, an unknown word, a number or a string
  // in place of a boolean, a list as a remote value, and a document that is not an object.
  for (const char* bad : {R"({"fill_seconds": -1})", R"({"rewarded_outcome": "maybe"})", R"({"online": 1})",
                          R"({"remote_values": {"a": [1]}})", R"({"consent_required": "yes"})", R"([1])"}) {
    SCOPED_TRACE(bad);
    EXPECT_NE(services.Apply(nlohmann::json::parse(bad)), "");
  }
  // These are the default settings, still in place after six refusals.
  EXPECT_EQ(services.simulatedMediation()->config().fillSeconds, 1.0);
  EXPECT_TRUE(services.simulatedRemoteConfig()->config().online);
  EXPECT_FALSE(services.simulatedConsent()->config().required);
}

}  // namespace
}  // namespace sdktest
