// EventJournal: every analytics and attribution event the simulated services receive,
// appended as one JSON object per line to <data-dir>/events.jsonl and kept in memory until
// the scenario runner drains it:
//
//   {"service":"analytics","name":"start_level_007","params":{},"frame":412}
//   {"service":"attribution","name":"completed_level_7","values":{},"frame":977}
//
// Main thread only (the clients deliver everything there). A file that cannot be opened or
// written is reported once; the events stay in memory, so nothing the game sent is lost.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace services {

using Json = nlohmann::json;

inline constexpr std::string_view kAnalyticsService = "analytics";
inline constexpr std::string_view kAttributionService = "attribution";

struct RecordedEvent {
  std::string service;  // kAnalyticsService or kAttributionService
  std::string name;
  /// What came with the event: {"params": {...}} for analytics, {"values": {...}} (and, for
  /// ad revenue, "revenue") for attribution.
  Json fields = Json::object();
  /// The runtime's frame count when it arrived (Record fills it in); -1 outside a runtime.
  int64_t frame = -1;

  /// {"name": ..., plus the fields}: the form the scenario runner dumps.
  Json ForDump() const;
  /// The events.jsonl line (without the newline).
  Json ForFile() const;
};

class EventJournal {
 public:
  /// Undrained events kept in memory (a game that nobody drains keeps only the newest).
  static constexpr size_t kMaxUndrained = 10000;

  /// With an empty `file` the journal lives in memory only.
  explicit EventJournal(std::filesystem::path file = {});
  EventJournal(const EventJournal&) = delete;
  EventJournal& operator=(const EventJournal&) = delete;

  void Record(RecordedEvent event);

  /// The events of one service since the last drain of that service, oldest first.
  std::vector<RecordedEvent> DrainAnalytics() { return Drain(kAnalyticsService); }
  std::vector<RecordedEvent> DrainAttribution() { return Drain(kAttributionService); }
  std::vector<RecordedEvent> Drain(std::string_view service);

  const std::filesystem::path& file() const { return file_; }
  /// Lines written to the file so far.
  int64_t linesWritten() const { return linesWritten_; }

 private:
  void Append(const RecordedEvent& event);

  std::filesystem::path file_;
  std::ofstream out_;
  bool failed_ = false;  // the file was refused; reported once
  bool overflowReported_ = false;
  int64_t linesWritten_ = 0;
  std::vector<RecordedEvent> undrained_;
};

}  // namespace services
