/*
 * Reports a paid impression to analytics at once, or through timed retries on the owner while
 * Firebase is not ready. The parameters and log lines then move into shared constant objects, so
 * each retry reuses them without copying.
 */
#include "game/sdk/NetworkImpression.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/core/Log.h"
#include "engine/routine/Behaviour.h"
#include "game/sdk/FirebaseManager.h"
#include "platform/services/Services.h"

namespace TessaroSDK {
namespace {

constexpr float kFirstRetrySeconds = 2.0f;

void RetryLater(engine::Behaviour& owner, std::shared_ptr<const std::vector<services::AnalyticsParameter>> parameters,
                std::shared_ptr<const ImpressionLines> lines, float delay) {
  engine::Log::Line(lines->notReady);
  engine::Behaviour* self = &owner;
  // The raw pointer relies on the owner's pending Invoke calls ending with the owner.
  owner.Invoke(delay, [self, parameters, lines, delay] {
    if (FirebaseManager::IsReady()) {
      engine::Log::Line(lines->ready);
      services::Services::Current().analytics().LogEvent(lines->delayedEvent, *parameters);
    } else {
      // Doubling puts the checks at 2, 6 and 14 seconds after the first attempt.
      RetryLater(*self, parameters, lines, delay * 2.0f);
    }
  });
}

}  // namespace

void SendImpression(engine::Behaviour& owner, std::vector<services::AnalyticsParameter> parameters,
                    ImpressionLines lines) {
  if (FirebaseManager::IsReady()) {
    engine::Log::Line(lines.ready);
    services::Services::Current().analytics().LogEvent("ad_impression", parameters);
    return;
  }
  RetryLater(owner, std::make_shared<const std::vector<services::AnalyticsParameter>>(std::move(parameters)),
             std::make_shared<const ImpressionLines>(std::move(lines)), kFirstRetrySeconds);
}

// Adds digits until the text parses back to the same double: 0.125 gives "0.1", "0.12", then
// "0.125". Seventeen digits suffice for any finite double, so the loop needs no failure case.
std::string ValueText(double value) {
  char buffer[32];
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
    if (std::strtod(buffer, nullptr) == value) break;
  }
  return buffer;
}

}  // namespace TessaroSDK
