// A running world for the SDK layer: an in-memory settings store, simulated platform services
// writing to a temp data dir, the test remote-configuration defaults, fresh SDK singletons,
// and the log lines of the run.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/store/SettingsStore.h"
#include "game/core/Config.h"
#include "game/sdk/AdMobBanner.h"
#include "game/sdk/FirebaseManager.h"
#include "game/sdk/MediationManager.h"
#include "game/sdk/SDKManager.h"
#include "platform/services/Services.h"

namespace sdktest {

class SdkWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Store::SetCurrent(store.get());
    engine::Resources::SetContentRoot(LUMORA_TEST_FIXTURES "/sdk");
    dataDir = std::filesystem::temp_directory_path() /
              ("lumora-sdk-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dataDir);
    // The singletons of an earlier runtime are gone; so are the switches it set.
    Lumora::TS_Singleton<TessaroSDK::FirebaseManager>::Reset();
    Lumora::TS_Singleton<TessaroSDK::SDKManager>::Reset();
    Lumora::TS_Singleton<TessaroSDK::MediationManager>::Reset();
    Lumora::TS_Singleton<TessaroSDK::AdMobBanner>::Reset();
    TessaroSDK::FirebaseManager::onFirebaseInitSuccess.Clear();
    Lumora::CONFIG::IS_HACK_ADS = false;
    TessaroSDK::MediationManager::IsSkipResumeAds = false;
    logToken = engine::Log::AddListener([this](engine::LogLevel, std::string_view line) { log.emplace_back(line); });
  }
  void TearDown() override {
    engine::Log::RemoveListener(logToken);
    services::Services::SetCurrent(nullptr);
    engine::Store::SetCurrent(nullptr);
    std::filesystem::remove_all(dataDir);
  }

  /// The platform services of this run; analytics answer its check after `checkSeconds`.
  services::Services& StartServices(services::SimulatedAnalyticsConfig analytics = {}) {
    services::ServicesConfig config;
    config.dataDir = dataDir;
    config.analytics = analytics;
    platform = std::make_unique<services::Services>(config);
    services::Services::SetCurrent(platform.get());
    return *platform;
  }

  std::vector<std::string> Names(const std::vector<services::RecordedEvent>& events) const {
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(e.name);
    return out;
  }
  std::vector<nlohmann::json> FileLines() const {
    std::vector<nlohmann::json> out;
    std::ifstream in(dataDir / services::Services::kEventsFileName);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }
  /// Log lines that start with `prefix`, in order.
  std::vector<std::string> LogLines(std::string_view prefix) const {
    std::vector<std::string> out;
    for (const std::string& l : log)
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }

  std::unique_ptr<engine::SettingsStore> store = engine::SettingsStore::InMemory();
  std::unique_ptr<services::Services> platform;
  std::filesystem::path dataDir;
  std::vector<std::string> log;
  int logToken = 0;
  engine::Runtime runtime;  // last member: destroyed first, before the services it used
};

}  // namespace sdktest
