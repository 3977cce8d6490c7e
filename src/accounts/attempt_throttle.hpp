#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace zanvek {

// Wrong attempts per key (a kind of check and a user name), for the life of
// the process: from the third failure on, the next try must wait, two
// seconds doubling up to a minute. A right attempt clears the key.
class AttemptThrottle {
 public:
  using Clock = std::chrono::steady_clock;

  static constexpr int kFreeFailures = 2;
  static constexpr std::chrono::seconds kFirstWait{2};
  static constexpr std::chrono::seconds kLongestWait{60};

  // Whole seconds left before the key may try again, rounded up; none when it may.
  std::optional<int> seconds_left(const std::string& key, Clock::time_point now) const;
  // Records a wrong attempt; returns the wait it now imposes, if any.
  std::optional<int> record_failure(const std::string& key, Clock::time_point now);
  void record_success(const std::string& key);

 private:
  struct Entry {
    int failures = 0;
    Clock::time_point retry_at{};
  };
  mutable std::mutex mutex_;
  std::map<std::string, Entry> entries_;
};

// The one count of wrong secrets, kept for the life of the process whatever
// happens to the page: logins, secret answers and backup passwords.
AttemptThrottle& process_throttle();

}  // namespace zanvek
