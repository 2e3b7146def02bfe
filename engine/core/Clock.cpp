/*
 * Converts between calendar fields and ticks with integer arithmetic alone, and reads the current
 * local time. Ticks and FromTicks are inverses for whole seconds; Now prefers the override, which
 * stands still until it is replaced.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <ctime>

namespace engine {
namespace {

std::optional<LocalDateTime>& Override() {
  static std::optional<LocalDateTime> value;
  return value;
}

// Days from 0001-01-01 to the given date (proleptic Gregorian).
int64_t DaysFromCivil(int y, int m, int d) {
  // Howard Hinnant's days_from_civil, shifted from the 1970 epoch to year 1.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Years are counted from March, which puts a leap day last: March 1 is day 0 and January 1 is
  // day 306.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const int64_t daysFrom1970 = era * 146097 + doe - 719468;
  // For 0001-01-01 the shifted year is 0 and doe is 306, so daysFrom1970 is -719162 and the result
  // is 0.
  return daysFrom1970 + 719162;  // 0001-01-01 is 719162 days before 1970-01-01
}

}  // namespace

int64_t LocalDateTime::Ticks() const {
  const int64_t days = DaysFromCivil(year, month, day);
  const int64_t seconds = ((days * 24 + hour) * 60 + minute) * 60 + second;
  return seconds * 10'000'000;
}

// Any part below a second is dropped.
LocalDateTime LocalDateTime::FromTicks(int64_t ticks) {
  int64_t seconds = ticks / 10'000'000;
  // Days since March 1 of year 0: tick 0 gives 306, which the steps below turn back into January 1
  // of year 1.
  int64_t z = seconds / 86400 - 719162 + 719468;
  const int64_t secOfDay = seconds % 86400;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  LocalDateTime t;
  t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2));
  t.hour = static_cast<int>(secOfDay / 3600);
  t.minute = static_cast<int>(secOfDay / 60 % 60);
  t.second = static_cast<int>(secOfDay % 60);
  return t;
}

LocalDateTime Clock::Now() {
  if (Override()) return *Override();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm counts years from 1900 and months from 0.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

void Clock::SetOverride(std::optional<LocalDateTime> now) { Override() = now; }

}  // namespace engine
