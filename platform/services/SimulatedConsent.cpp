/*
 * Acts out a consent flow: an update sets whether ads may be requested, and a form, if required,
 * sets it again when dismissed. Answers to the update and to a form that is not needed go through
 * the main-thread queue; the lifetime_ check drops them once the object is gone.
 */
#include "platform/services/SimulatedConsent.h"

#include "platform/services/MainThreadQueue.h"

namespace services {

std::string ApplyConsentSettings(const nlohmann::json& settings, SimulatedConsentConfig& config) {
  if (!settings.is_object()) return "expected an object, got " + settings.dump();
  SimulatedConsentConfig next = config;
  const std::pair<const char*, bool*> flags[] = {{"consent_required", &next.required},
                                                 {"consent_update_error", &next.updateError},
                                                 {"consent_can_request_ads", &next.canRequestAds},
                                                 {"online", &next.online}};
  for (const auto& [key, field] : flags)
    if (auto it = settings.find(key); it != settings.end()) {
      if (!it->is_boolean()) return std::string(key) + ": expected true or false, got " + it->dump();
      *field = it->get<bool>();
    }
  if (auto it = settings.find("consent_form_seconds"); it != settings.end()) {
    if (!it->is_number() || it->get<double>() < 0.0)
      return "consent_form_seconds: expected seconds >= 0, got " + it->dump();
    next.formSeconds = it->get<double>();
  }
  config = next;
  return "";
}

void SimulatedConsent::RequestConsentInfoUpdate(const ConsentRequest&, std::function<void(std::string)> done) {
  PostToMainThread([this, alive = std::weak_ptr<int>(lifetime_), done = std::move(done)] {
    if (alive.expired()) return;
    const bool failed = config_.updateError || !config_.online;
    // Ads are allowed at once where no form is required, otherwise after the form. A failed update
    // keeps the earlier answer.
    if (!failed) canRequestAds_ = !config_.required;
    if (done) done(failed ? "consent information could not be updated (no network)" : "");
  });
}

void SimulatedConsent::LoadAndShowConsentFormIfRequired(std::function<void(std::string)> done) {
  if (!config_.required) {
    PostToMainThread([alive = std::weak_ptr<int>(lifetime_), done = std::move(done)] {
      if (!alive.expired() && done) done("");
    });
    return;
  }
  ++formsShown_;
  formDone_ = std::move(done);
  // The count doubles as the form's id: if a second form is up when the first one's timer fires, 1
  // no longer equals 2 and the timer does nothing.
  const int shown = formsShown_;
  if (config_.closeByPlayer) return;
  PostToMainThread(
      [this, alive = std::weak_ptr<int>(lifetime_), shown] {
        if (!alive.expired() && shown == formsShown_) DismissForm();
      },
      config_.formSeconds);
}

void SimulatedConsent::DismissForm() {
  if (!formDone_) return;
  canRequestAds_ = config_.canRequestAds;
  // Moved out and cleared before the call, because a set formDone_ means a form is showing; the
  // callback can then open another form without having it wiped here.
  auto done = std::move(formDone_);
  formDone_ = nullptr;
  done("");
}

}  // namespace services
