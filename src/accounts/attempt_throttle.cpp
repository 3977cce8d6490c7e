#include "attempt_throttle.hpp"

#include <algorithm>

namespace zanvek {

namespace {

std::optional<int> whole_seconds(AttemptThrottle::Clock::duration left) {
  if (left <= AttemptThrottle::Clock::duration::zero()) return std::nullopt;
  return static_cast<int>(std::chrono::ceil<std::chrono::seconds>(left).count());
}

}  // namespace

std::optional<int> AttemptThrottle::seconds_left(const std::string& key, Clock::time_point now) const {
  std::lock_guard lock(mutex_);
  const auto found = entries_.find(key);
  if (found == entries_.end()) return std::nullopt;
  return whole_seconds(found->second.retry_at - now);
}

std::optional<int> AttemptThrottle::record_failure(const std::string& key, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  Entry& entry = entries_[key];
  entry.failures += 1;
  const int doublings = entry.failures - kFreeFailures - 1;
  if (doublings < 0) return std::nullopt;
  // Capped before shifting, so a long run of failures cannot overflow.
  const auto wait = std::min<std::chrono::seconds>(kFirstWait * (1LL << std::min(doublings, 16)), kLongestWait);
  entry.retry_at = now + wait;
  return whole_seconds(wait);
}

void AttemptThrottle::record_success(const std::string& key) {
  std::lock_guard lock(mutex_);
  entries_.erase(key);
}

AttemptThrottle& process_throttle() {
  static AttemptThrottle throttle;
  return throttle;
}

}  // namespace zanvek
