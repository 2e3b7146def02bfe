// SimulatedAttribution: our own stand-in for the attribution service; every event and ad
// revenue report goes to the event journal (events.jsonl).
#pragma once

#include <string>

#include "platform/services/AttributionClient.h"

namespace services {

class EventJournal;

class SimulatedAttribution final : public AttributionClient {
 public:
  explicit SimulatedAttribution(EventJournal& journal) : journal_(journal) {}
  void SendEvent(std::string_view name, const StringMap& values) override;
  void LogAdRevenue(const AdRevenue& revenue) override;
  void SetHost(std::string_view host) override { host_ = host; }
  void StartAdRevenue() override { adRevenueStarted_ = true; }
  const std::string& host() const { return host_; }
  bool adRevenueStarted() const { return adRevenueStarted_; }

 private:
  EventJournal& journal_;
  std::string host_;
  bool adRevenueStarted_ = false;
};

}  // namespace services
