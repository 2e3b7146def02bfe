// The simulated ad network and the services.json keys that steer it.
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "platform/services/Services.h"

namespace {

using nlohmann::json;

// Applies settings as JSON straight to a Services object, without a file, and checks the ad
// network's config and the app open ads it hands out. Apply returns an error text, empty on
// success. Loads and ad events answer through callbacks while the runtime is stepped. The platform
// is set as the current one for the length of each test and unset before it is destroyed.
class SimulatedServicesTest : public ::testing::Test {
 protected:
  void SetUp() override { services::Services::SetCurrent(&platform); }
  void TearDown() override { services::Services::SetCurrent(nullptr); }
  services::Services platform;
  engine::Runtime runtime;  // destroyed first, with the tasks it still holds
};

TEST_F(SimulatedServicesTest, BadAdNetworkSettingsNameTheKeyAndChangeNothing) {
  for (const char* bad : {R"({"app_open_fill_seconds": -1})", R"({"native_fail_loads": 1.5})",
                          R"({"app_open_display_fails": "yes"})", R"({"adnet_revenue_micros": -3})"}) {
    SCOPED_TRACE(bad);
    const json settings = json::parse(bad);
    const std::string error = platform.Apply(settings);
    // Each object holds a single key, so the first key is the bad one and the error must name it.
    EXPECT_NE(error.find(settings.begin().key()), std::string::npos) << error;
  }
  EXPECT_EQ(platform.simulatedAdNetwork()->config().appOpenFillSeconds, 1.0);
  EXPECT_EQ(platform.simulatedAdNetwork()->config().nativeFailLoads, 0);
}

TEST_F(SimulatedServicesTest, OnlineSwitchesReachabilityAndEveryClient) {
  ASSERT_EQ(platform.Apply({{"online", false}}), "");
  EXPECT_FALSE(platform.InternetReachable());
  std::string error;
  platform.adNetwork().LoadAppOpenAd("unit", {}, [&](std::shared_ptr<services::AppOpenAd> ad, std::string e) {
    EXPECT_EQ(ad, nullptr);
    error = e;
  });
  // Twice the default fill time of 1.0 s. `error` starts empty, so finding "offline" also proves
  // that the callback ran.
  runtime.RunFor(2.0);
  EXPECT_NE(error.find("offline"), std::string::npos) << error;
  ASSERT_EQ(platform.Apply({{"online", true}}), "");
  EXPECT_TRUE(platform.InternetReachable());
}

TEST_F(SimulatedServicesTest, AnAppOpenAdShowsOnceClosesOnItsTimerAndADestroyedOneRaisesNothing) {
  std::shared_ptr<services::AppOpenAd> ad;
  platform.adNetwork().LoadAppOpenAd("unit", {}, [&](std::shared_ptr<services::AppOpenAd> a, std::string) { ad = a; });
  runtime.RunFor(1.1);
  ASSERT_NE(ad, nullptr);
  EXPECT_EQ(ad->GetResponseInfo().adSourceName, "AdMob Network");
  std::vector<std::string> events;
  ad->events.onOpened = [&] { events.push_back("opened"); };
  ad->events.onPaid = [&](const services::AdValue& v) { events.push_back("paid " + std::to_string(v.valueMicros)); };
  ad->events.onClosed = [&] { events.push_back("closed"); };
  ad->events.onFailedToOpen = [&](const std::string&) { events.push_back("failed"); };
  ASSERT_TRUE(ad->CanShowAd());
  ad->Show();
  // Checked before any frame has run: Show uses the ad up at once, not when it opens.
  EXPECT_FALSE(ad->CanShowAd()) << "an ad shows once";
  runtime.RunFor(4.1);
  // 1500 micros are 0.0015 of a currency unit.
  EXPECT_EQ(events, (std::vector<std::string>{"opened", "paid 1500", "closed"}));
  ad->Show();
  runtime.RunFrames(2);
  EXPECT_EQ(events.back(), "failed");
  ad->Destroy();
  ad->Show();
  runtime.RunFrames(2);
  // Three events from the first show and one failure from the second make 4; the Show after
  // Destroy adds none.
  EXPECT_EQ(events.size(), 4u) << "a destroyed ad raises no events";
}

}  // namespace
