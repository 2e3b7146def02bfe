// ConsentClient: the ad network's user-messaging consent form as the game uses it — update
// the consent information, load and show the form when the player must see it, and whether
// ads may be requested. SimulatedConsent.h stands behind it on desktop and in tests. Every
// answer arrives on the main thread.
//
//   client.RequestConsentInfoUpdate(request, [&](std::string error) {
//     if (error.empty()) client.LoadAndShowConsentFormIfRequired([&](std::string formError) { ... });
//   });
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace services {

struct ConsentRequest {
  bool tagForUnderAgeOfConsent = false;
  /// Debug: ask as a test device located in the European Economic Area.
  bool debugGeographyEea = false;
  std::vector<std::string> testDeviceIds;
};

class ConsentClient {
 public:
  virtual ~ConsentClient() = default;
  /// `done` gets "" on success, else the error.
  virtual void RequestConsentInfoUpdate(const ConsentRequest& request, std::function<void(std::string error)> done) = 0;
  /// Shows the form when one is required and answers when it is dismissed; answers at once
  /// (next frame) when none is required. "" on success, else the error.
  virtual void LoadAndShowConsentFormIfRequired(std::function<void(std::string error)> done) = 0;
  virtual bool CanRequestAds() const = 0;
};

}  // namespace services
