/*
 * Counts failures per key and makes the next try wait. begin_attempt marks the key as being
 * checked and hands out an Attempt, which gives the key back exactly once: through a recorded
 * outcome or through its destructor. Every access to the entries takes the mutex.
 */
#include "attempt_throttle.hpp"

#include <algorithm>
#include <utility>

namespace zanvek {

namespace {

std::optional<int> whole_seconds(AttemptThrottle::Clock::duration left) {
  if (left <= AttemptThrottle::Clock::duration::zero()) return std::nullopt;
  return static_cast<int>(std::chrono::ceil<std::chrono::seconds>(left).count());
}

}  // namespace

// Emptying the source matters: begin_attempt moves a temporary into its result while holding the
// mutex, and a destructor still active there would lock it again.
AttemptThrottle::Attempt::Attempt(Attempt&& other) noexcept
    : throttle_(std::exchange(other.throttle_, nullptr)), key_(std::move(other.key_)) {}

AttemptThrottle::Attempt::~Attempt() {
  if (throttle_) throttle_->end_unrecorded(key_);
}

std::optional<int> AttemptThrottle::Attempt::record_failure(Clock::time_point now) {
  return std::exchange(throttle_, nullptr)->record_failure(key_, now);
}

void AttemptThrottle::Attempt::record_success() { std::exchange(throttle_, nullptr)->record_success(key_); }

std::variant<AttemptThrottle::Attempt, int> AttemptThrottle::begin_attempt(const std::string& key, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  Entry& entry = entries_[key];
  if (entry.checking) return 1;
  if (const auto left = whole_seconds(entry.retry_at - now)) return *left;
  entry.checking = true;
  return Attempt(this, key);
}

std::optional<int> AttemptThrottle::record_failure(const std::string& key, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  Entry& entry = entries_[key];
  entry.checking = false;
  entry.failures += 1;
  // Third failure: 3 - 2 - 1 = 0 doublings, 2 seconds. Eighth: 5 doublings, 64 seconds, cut to 60.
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

void AttemptThrottle::end_unrecorded(const std::string& key) {
  std::lock_guard lock(mutex_);
  const auto found = entries_.find(key);
  if (found == entries_.end()) return;
  found->second.checking = false;
  // An entry with failures must stay, or an abandoned try would wipe the count.
  if (found->second.failures == 0) entries_.erase(found);
}

AttemptThrottle& process_throttle() {
  static AttemptThrottle throttle;
  return throttle;
}

}  // namespace zanvek
