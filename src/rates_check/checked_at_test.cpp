/*
 * Checks the formatter against exact texts for no fraction, each fraction width and the last
 * nanosecond of a day.
 */
#include "checked_at.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace zanvek::rates {
namespace {

TEST(CheckedAt, Rfc3339WithTheFewestFractionDigits) {
  using namespace std::chrono;
  const sys_time<nanoseconds> ten_o_clock = sys_days{2026y / March / 5} + 10h;
  const std::vector<std::pair<nanoseconds, std::string>> cases{
      {0ns, "2026-03-05T10:00:00+00:00"},
      {250ms, "2026-03-05T10:00:00.250+00:00"},
      {1us, "2026-03-05T10:00:00.000001+00:00"},
      {123456700ns, "2026-03-05T10:00:00.123456700+00:00"},
      {13h + 59min + 59s + 999999999ns, "2026-03-05T23:59:59.999999999+00:00"},
  };
  for (const auto& [offset, text] : cases) {
    // The cast back to the clock's own duration is needed because nanoseconds don't convert
    // implicitly where the clock is coarser.
    EXPECT_EQ(format_checked_at(time_point_cast<system_clock::duration>(ten_o_clock + offset)), text);
  }
}

}  // namespace
}  // namespace zanvek::rates
