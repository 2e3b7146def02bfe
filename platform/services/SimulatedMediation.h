// SimulatedMediation: our own stand-in for the mediation SDK. Ads fill after a set time, the
// next loads can be made to fail, and a full-screen ad stays up for a set time of real time
// and then ends as configured: watched (a rewarded ad pays, then closes), closed early (no
// reward) or failed to display. Deterministic: every delay counts frames of the main-thread
// queue, and every event is delivered there.
//
//   SimulatedMediationConfig config;      // or from services.json, see ApplyMediationSettings
//   config.rewardedOutcome = ShowOutcome::CLOSED_EARLY;
//   SimulatedMediation mediation(config);
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/MediationClient.h"

namespace services {

enum class ShowOutcome { WATCHED, CLOSED_EARLY, DISPLAY_FAILED };

struct SimulatedMediationConfig {
  double initSeconds = 0.2;    // real time until the SDK reports it is up
  double fillSeconds = 1.0;    // real time from a load to loaded (or failed)
  int failLoads = 0;           // the next this many loads fail, whatever the unit
  double adSeconds = 5.0;      // real time a full-screen ad stays up when watched
  double revenue = 0.0012;     // USD paid per impression
  ShowOutcome interstitialOutcome = ShowOutcome::WATCHED;
  ShowOutcome rewardedOutcome = ShowOutcome::WATCHED;
  bool online = true;          // offline every load fails
  /// A shown ad ends only when the player closes it (CloseShowingAd): the window's overlays.
  /// A rewarded ad watched to the end of its countdown pays then and stays up until closed.
  bool closeByPlayer = false;
};

/// Applies the mediation keys of a services.json object ("fill_seconds", "init_seconds",
/// "fail_loads", "ad_seconds", "revenue", "online", "interstitial_outcome", "rewarded_outcome"
/// with "watched", "closed_early" or "display_failed"); other keys are left alone. On a bad value
/// returns the error and leaves `config` as it was.
std::string ApplyMediationSettings(const nlohmann::json& settings, SimulatedMediationConfig& config);

class SimulatedMediation final : public MediationClient {
 public:
  explicit SimulatedMediation(SimulatedMediationConfig config = {});

  void SetHasUserConsent(bool consent) override { hasConsent_ = consent; }
  void SetDoNotSell(bool doNotSell) override { doNotSell_ = doNotSell; }
  void SetMediatedNetworkConsent(std::string_view network, bool consent, std::string_view messageVersion,
                                 bool californiaConsent) override;
  /// What SetMediatedNetworkConsent told a network ("consent=1 version=v1.0.0 ccpa=1"), or "".
  std::string MediatedNetworkConsent(std::string_view network) const;
  void Initialize(std::string_view sdkKey, std::string_view userId, std::function<void()> onInitialized) override;
  bool IsInitialized() const override { return initialized_; }

  void SetUnitEvents(std::string_view unitId, AdUnitEvents events) override;
  void LoadAd(AdFormat format, std::string_view unitId) override;
  bool IsReady(std::string_view unitId) const override;
  void ShowAd(std::string_view unitId, std::string_view placement) override;

  void CreateAdView(AdFormat format, std::string_view unitId, AdPosition position) override;
  void SetAdViewVisible(std::string_view unitId, bool visible) override;
  bool IsAdViewVisible(std::string_view unitId) const override;
  void SetExtraParameter(std::string_view unitId, std::string_view key, std::string_view value) override;
  void SetAdViewBackgroundColor(std::string_view unitId, float r, float g, float b, float a) override;
  /// Adaptive banners are 50 dp tall below 728 dp of width and 90 dp from there.
  float GetAdaptiveBannerHeight(float width) const override { return width >= 728.0f ? 90.0f : 50.0f; }
  /// An extra parameter of a unit, or "" when it was never set.
  std::string ExtraParameter(std::string_view unitId, std::string_view key) const;
  /// The alpha of a unit's background colour (1 until set).
  float BackgroundAlpha(std::string_view unitId) const;

  void ShowMediationDebugger() override;

  /// The player closes the full-screen ad now: it ends with no reward.
  void CloseShowingAd();
  /// The full-screen unit on screen, or "" when none is, and its format.
  const std::string& ShowingUnit() const { return showing_; }
  AdFormat ShowingFormat() const;
  /// The shown ad ran its whole countdown (a rewarded one has paid).
  bool ShowingWatchedToEnd() const { return !showing_.empty() && watched_; }
  /// The ad views (banners, MRECs) on screen now, with their formats.
  std::vector<std::pair<std::string, AdFormat>> VisibleAdViews() const;
  /// Seconds of real time left on the ad's countdown (0 when none is up).
  double ShowingSecondsLeft() const;
  bool HasUserConsent() const { return hasConsent_; }
  /// Full-screen ads of a format that reached the screen, and rewards paid, since start.
  int DisplayedCount(AdFormat format) const { return displayed_[static_cast<int>(format)]; }
  int RewardsPaid() const { return rewardsPaid_; }
  /// When each load of a unit was asked for, unscaled seconds since start.
  std::vector<double> LoadRequestTimes(std::string_view unitId) const;

  SimulatedMediationConfig& config() { return config_; }

 private:
  struct Unit {
    AdFormat format = AdFormat::INTERSTITIAL;
    AdUnitEvents events;
    bool loading = false;
    bool loaded = false;
    bool visible = false;  // ad views only
    std::vector<double> loadRequests;
    std::map<std::string, std::string, std::less<>> extras;
    float background[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  };
  std::map<std::string, std::string, std::less<>> networkConsent_;
  Unit& UnitFor(std::string_view unitId);
  /// Runs `action` on the main thread after `seconds`, unless this client is gone by then.
  void Later(double seconds, std::function<void(SimulatedMediation&)> action);
  void EndShow(uint64_t showId, bool rewarded);
  void FinishWatching(uint64_t showId, bool rewarded);

  SimulatedMediationConfig config_;
  std::map<std::string, Unit, std::less<>> units_;
  std::string showing_;
  uint64_t showId_ = 0;
  int displayed_[4] = {};
  int rewardsPaid_ = 0;
  double showEndsAt_ = 0.0;  // unscaled time
  bool watched_ = false;
  bool initialized_ = false;
  bool hasConsent_ = false;
  bool doNotSell_ = false;
  std::shared_ptr<SimulatedMediation*> self_;
};

}  // namespace services
