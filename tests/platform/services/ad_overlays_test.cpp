// The window's overlays over the simulated services: the full-screen test ad and its close
// button, the reward paid only for a video watched to the end, and the consent form's answer.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Find.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiAutomation.h"
#include "platform/sdl/AdOverlays.h"
#include "platform/services/Services.h"

namespace {

// Runs the overlays against simulated services on the runtime's clock, so waits of seconds need no
// real time. `platform` is declared before the runtime and so outlives it.
class AdOverlaysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    services::Services::SetCurrent(&platform);
    platform::InstallAdOverlays();
    services::AdUnitEvents events;
    events.onHidden = [this] { ++hidden; };
    sim().SetUnitEvents("inter", events);
    // Set only after the interstitial's registration, so the reward callback belongs to the video.
    // Both units count into `hidden`.
    events.onRewardReceived = [this] { ++rewards; };
    sim().SetUnitEvents("video", events);
    sim().LoadAd(services::AdFormat::INTERSTITIAL, "inter");
    sim().LoadAd(services::AdFormat::REWARDED, "video");
    // Loading takes simulated time; after this both ads are ready to show.
    runtime.RunFor(1.1);
  }
  // Clears the global pointer before the member it points to is destroyed.
  void TearDown() override { services::Services::SetCurrent(nullptr); }
  services::SimulatedMediation& sim() { return *platform.simulatedMediation(); }
  /// One of the overlays, shown or not.
  engine::GameObject* Overlay(const char* name) {
    // The search includes inactive objects, since an overlay is inactive while hidden. The result
    // is null if the overlays or the named child do not exist.
    auto* overlays = engine::FindObjectOfType<platform::AdOverlays>(true);
    engine::Transform* t = overlays ? overlays->transform()->Find(name) : nullptr;
    return t ? t->gameObject() : nullptr;
  }

  services::Services platform;
  engine::Runtime runtime;
  int hidden = 0, rewards = 0;
};

TEST_F(AdOverlaysTest, AnInterstitialWaitsForItsCountdownAndThenForTheClose) {
  sim().ShowAd("inter", "test");
  runtime.RunFrames(2);
  ASSERT_TRUE(Overlay("FullScreenAd")->activeInHierarchy());
  EXPECT_FALSE(engine::ui::Press("AdOverlays.ClickClose")) << "no close during the countdown";
  // Runs far past the countdown: the ad becomes closable but does not close itself.
  runtime.RunFor(10.0);
  EXPECT_EQ(hidden, 0) << "with the overlays the ad waits for the player";
  EXPECT_TRUE(engine::ui::Press("AdOverlays.ClickClose"));
  runtime.RunFrames(1);
  EXPECT_EQ(hidden, 1);
  EXPECT_FALSE(Overlay("FullScreenAd")->activeInHierarchy());
}

TEST_F(AdOverlaysTest, ARewardedVideoPaysOnlyWhenWatchedToTheEnd) {
  struct Case {
    double watchSeconds;
    int rewards;
  };
  // Both videos can be closed, but the reward depends on the time watched: 2.0 seconds is too
  // short and 5.5 is enough.
  for (const Case& c : {Case{2.0, 0}, Case{5.5, 1}}) {
    SCOPED_TRACE(c.watchSeconds);
    rewards = 0;
    // Loads anew on each pass, so the second case does not depend on what the first left behind.
    sim().LoadAd(services::AdFormat::REWARDED, "video");
    runtime.RunFor(1.1);
    sim().ShowAd("video", "test");
    runtime.RunFor(c.watchSeconds);
    EXPECT_TRUE(engine::ui::Press("AdOverlays.ClickClose"));
    runtime.RunFrames(1);
    EXPECT_EQ(rewards, c.rewards);
    EXPECT_TRUE(sim().ShowingUnit().empty());
  }
}

TEST_F(AdOverlaysTest, TheConsentFormStaysUntilAnswered) {
  ASSERT_EQ(platform.Apply({{"consent_required", true}}), "");
  // A marker that the form's callback has not run yet.
  std::string answer = "none";
  // The form is requested from inside the update's callback, so the consent information is in
  // place first. `answer` is captured by reference and must outlive both callbacks.
  platform.consent().RequestConsentInfoUpdate({}, [&](std::string) {
    platform.consent().LoadAndShowConsentFormIfRequired([&](std::string e) { answer = e; });
  });
  runtime.RunFor(10.0);
  ASSERT_TRUE(Overlay("ConsentForm")->activeInHierarchy());
  EXPECT_EQ(answer, "none");
  EXPECT_TRUE(engine::ui::Press("AdOverlays.ClickConsent"));
  // The answer arrives during the press itself, while the form's disappearance is checked a frame
  // later.
  EXPECT_EQ(answer, "");
  runtime.RunFrames(1);
  EXPECT_FALSE(Overlay("ConsentForm")->activeInHierarchy());
}

}  // namespace
