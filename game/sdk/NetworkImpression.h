// NetworkImpression: how a paid impression of the ad network (app-open ad, collapsible
// banner, native ad) reaches the analytics service. Ready: the event "ad_impression" at once.
// Not ready: the owner retries after 2 s, then 4, 8 ... s of scaled time, without limit, and
// logs the event once the service is ready (under `delayedEvent`, which native ads name
// differently). The retries belong to `owner` and end with it.
//
//   SendImpression(*this, params, {.ready = "...ready!", .notReady = "...after {delay} seconds"});
#pragma once

#include <string>
#include <vector>

#include "platform/services/AnalyticsClient.h"

namespace engine {
class Behaviour;
}

namespace TessaroSDK {

struct ImpressionLines {
  std::string ready;     // logged with every event sent
  std::string notReady;  // logged before every wait; "{delay}" is printed as it stands
  std::string delayedEvent = "ad_impression";
};

void SendImpression(engine::Behaviour& owner, std::vector<services::AnalyticsParameter> parameters,
                    ImpressionLines lines);

/// A double as the logs show it: 0.0015, 1, 2.5 (shortest round-trip form).
std::string ValueText(double value);

}  // namespace TessaroSDK
