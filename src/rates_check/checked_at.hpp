#pragma once

#include <chrono>
#include <string>

namespace zanvek::rates {

// RFC 3339 in UTC with the offset written "+00:00": seconds, then a fraction
// of 3, 6 or 9 digits only when there is one, the fewest that hold it exactly.
std::string format_checked_at(std::chrono::system_clock::time_point when);

}  // namespace zanvek::rates
