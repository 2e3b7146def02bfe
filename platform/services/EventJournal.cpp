/*
 * Stamps service events with a frame number, appends them to a file as JSON lines and holds them
 * in memory until drained. Record feeds both paths: it writes through Append first, then moves the
 * event into undrained_, from which Drain takes one service's share. A file failure sets failed_,
 * which ends file writing for this journal while the memory path goes on.
 */
#include "platform/services/EventJournal.h"

#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace services {

Json RecordedEvent::ForDump() const {
  Json j = fields.is_object() ? fields : Json::object();
  // Set after the fields are copied, so the event's name wins over a field called "name".
  j["name"] = name;
  return j;
}

Json RecordedEvent::ForFile() const {
  Json j = Json::object();
  j["service"] = service;
  j["name"] = name;
  if (fields.is_object())
    for (const auto& [key, value] : fields.items()) j[key] = value;
  if (frame >= 0) j["frame"] = frame;
  return j;
}

EventJournal::EventJournal(std::filesystem::path file) : file_(std::move(file)) {}

void EventJournal::Record(RecordedEvent event) {
  if (event.frame < 0)
    if (engine::Runtime* runtime = engine::Runtime::TryCurrent()) event.frame = runtime->time().frameCount;
  if (!file_.empty()) Append(event);
  if (undrained_.size() >= kMaxUndrained) {
    if (!overflowReported_)
      engine::Log::Warning("services: nobody drains the event journal; the oldest events in memory are dropped "
                           "(the file keeps them all)");
    overflowReported_ = true;
    // Dropping half at once keeps this costly front erase rare: at 10000 events the oldest 5000
    // go, and the new one makes 5001.
    undrained_.erase(undrained_.begin(), undrained_.begin() + static_cast<std::ptrdiff_t>(kMaxUndrained / 2));
  }
  undrained_.push_back(std::move(event));
}

void EventJournal::Append(const RecordedEvent& event) {
  if (failed_) return;
  if (!out_.is_open()) {
    std::error_code ec;
    // The error code is not examined, because a directory that could not be made shows up as a
    // failed open below.
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    out_.open(file_, std::ios::out | std::ios::app | std::ios::binary);
    if (!out_) {
      failed_ = true;
      engine::Log::Error("services: cannot open " + file_.string() +
                         " for the event journal; events are kept in memory only");
      return;
    }
  }
  // One write per line, flushed at once: a crash loses at most the line being written.
  // Names and values that are not valid UTF-8 are written with replacement characters.
  out_ << event.ForFile().dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
  out_.flush();
  // Buffered output may fail only at the flush, so the stream is tested after it and the line is
  // counted only then.
  if (!out_) {
    failed_ = true;
    engine::Log::Error("services: writing " + file_.string() + " failed; events are kept in memory only");
    return;
  }
  ++linesWritten_;
}

std::vector<RecordedEvent> EventJournal::Drain(std::string_view service) {
  std::vector<RecordedEvent> out;
  std::vector<RecordedEvent> kept;
  for (RecordedEvent& e : undrained_) (e.service == service ? out : kept).push_back(std::move(e));
  undrained_ = std::move(kept);
  return out;
}

}  // namespace services
