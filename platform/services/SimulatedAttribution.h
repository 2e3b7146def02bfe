// SimulatedAttribution: our own stand-in for the attribution service; every event and ad
// revenue report goes to the event journal (events.jsonl).
#pragma once

#include "platform/services/AttributionClient.h"

namespace services {

class EventJournal;

class SimulatedAttribution final : public AttributionClient {
 public:
  explicit SimulatedAttribution(EventJournal& journal) : journal_(journal) {}
  void SendEvent(std::string_view name, const StringMap& values) override;
  void LogAdRevenue(const AdRevenue& revenue) override;

 private:
  EventJournal& journal_;
};

}  // namespace services
