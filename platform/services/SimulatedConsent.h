// SimulatedConsent: our own stand-in for the consent form. By default the player is outside
// the regions that need it; the simulation can require the form (up for a set time of real
// time, or until DismissForm), fail the update (offline) or refuse ads after the form.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/services/ConsentClient.h"

namespace services {

struct SimulatedConsentConfig {
  bool required = false;          // the player's region needs the form
  bool updateError = false;       // the consent information cannot be updated
  bool canRequestAds = true;      // after the form
  double formSeconds = 3.0;       // real time the form stays up when required
  bool online = true;             // offline: the update fails
  /// The form stays up until the player answers it (DismissForm): the window's overlays.
  bool closeByPlayer = false;
};

/// Applies "consent_required", "consent_update_error", "consent_can_request_ads",
/// "consent_form_seconds" and "online"; other keys are left alone. On a bad value returns the
/// error and changes nothing.
std::string ApplyConsentSettings(const nlohmann::json& settings, SimulatedConsentConfig& config);

class SimulatedConsent final : public ConsentClient {
 public:
  explicit SimulatedConsent(SimulatedConsentConfig config = {}) : config_(config) {}

  void RequestConsentInfoUpdate(const ConsentRequest& request, std::function<void(std::string)> done) override;
  void LoadAndShowConsentFormIfRequired(std::function<void(std::string)> done) override;
  bool CanRequestAds() const override { return canRequestAds_; }

  /// The player dismisses the form now.
  void DismissForm();
  bool IsFormShowing() const { return static_cast<bool>(formDone_); }
  /// How many times the form was shown.
  int FormsShown() const { return formsShown_; }
  SimulatedConsentConfig& config() { return config_; }

 private:
  SimulatedConsentConfig config_;
  std::function<void(std::string)> formDone_;
  bool canRequestAds_ = false;
  int formsShown_ = 0;
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace services
