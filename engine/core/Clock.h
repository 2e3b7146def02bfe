// Clock: the device's local date and time, replaceable in tests.
#pragma once

#include <cstdint>
#include <optional>

namespace engine {

struct LocalDateTime {
  int year = 1;
  int month = 1;   // 1..12
  int day = 1;     // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;

  /// 100-nanosecond ticks since 0001-01-01 00:00:00 (proleptic Gregorian calendar).
  int64_t Ticks() const;
  static LocalDateTime FromTicks(int64_t ticks);
  bool SameDay(const LocalDateTime& other) const {
    return year == other.year && month == other.month && day == other.day;
  }
};

class Clock {
 public:
  static LocalDateTime Now();
  /// Fixes the clock (tests, scenarios); nullopt returns to the device clock.
  static void SetOverride(std::optional<LocalDateTime> now);
};

}  // namespace engine
