/*
 * Turns a clock reading into UTC text by splitting it into day, time of day and fraction, then
 * appending the fraction and a fixed offset.
 */
#include "checked_at.hpp"

#include <cstdio>

namespace zanvek::rates {

std::string format_checked_at(std::chrono::system_clock::time_point when) {
  using namespace std::chrono;
  const auto nanos = time_point_cast<nanoseconds>(when);
  // Rounding down rather than toward zero keeps the time of day and the fraction non-negative,
  // even before 1970.
  const auto day = floor<days>(nanos);
  const year_month_day date{day};
  const hh_mm_ss time{floor<seconds>(nanos - day)};
  const long long fraction = (nanos - floor<seconds>(nanos)).count();

  char text[48];
  int length = std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02lld:%02lld:%02lld", static_cast<int>(date.year()),
                             static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                             static_cast<long long>(time.hours().count()),
                             static_cast<long long>(time.minutes().count()),
                             static_cast<long long>(time.seconds().count()));
  // Tried from the coarsest unit: 250000000 ns gives ".250", 1000 ns gives ".000001", and
  // 123456700 ns, not a whole number of microseconds, needs all nine digits.
  if (fraction % 1'000'000 == 0 && fraction != 0) {
    length += std::snprintf(text + length, sizeof text - length, ".%03lld", fraction / 1'000'000);
  } else if (fraction % 1'000 == 0 && fraction != 0) {
    length += std::snprintf(text + length, sizeof text - length, ".%06lld", fraction / 1'000);
  } else if (fraction != 0) {
    length += std::snprintf(text + length, sizeof text - length, ".%09lld", fraction);
  }
  return std::string(text, length) + "+00:00";
}

}  // namespace zanvek::rates
