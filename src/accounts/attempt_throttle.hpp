#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

namespace zanvek {

// Wrong attempts per key (a kind of check and a user name), for the life of
// the process: from the third failure on, the next try must wait, two
// seconds doubling up to a minute. A right attempt clears the key. One try of
// a key is checked at a time, so that tries sent together cannot all pass
// before the first failure is counted.
class AttemptThrottle {
 public:
  using Clock = std::chrono::steady_clock;

  static constexpr int kFreeFailures = 2;
  static constexpr std::chrono::seconds kFirstWait{2};
  static constexpr std::chrono::seconds kLongestWait{60};

  // A try being checked. Ended by its outcome, or, when the check fails on
  // the way (an exception), by its end, uncounted.
  class Attempt {
   public:
    Attempt(Attempt&& other) noexcept;
    Attempt& operator=(Attempt&&) = delete;
    Attempt(const Attempt&) = delete;
    Attempt& operator=(const Attempt&) = delete;
    ~Attempt();

    // Records a wrong attempt; returns the wait it now imposes, if any.
    std::optional<int> record_failure(Clock::time_point now);
    void record_success();

   private:
    friend class AttemptThrottle;
    Attempt(AttemptThrottle* throttle, std::string key) : throttle_(throttle), key_(std::move(key)) {}

    AttemptThrottle* throttle_;
    std::string key_;
  };

  // The try held, or the whole seconds, rounded up, before the key may try:
  // while a wait runs, or one while another try of the key is being checked.
  std::variant<Attempt, int> begin_attempt(const std::string& key, Clock::time_point now);

 private:
  struct Entry {
    int failures = 0;
    Clock::time_point retry_at{};
    bool checking = false;
  };
  std::optional<int> record_failure(const std::string& key, Clock::time_point now);
  void record_success(const std::string& key);
  void end_unrecorded(const std::string& key);

  std::mutex mutex_;
  std::map<std::string, Entry> entries_;
};

// The one count of wrong secrets, kept for the life of the process whatever
// happens to the page: logins, secret answers and backup passwords.
AttemptThrottle& process_throttle();

}  // namespace zanvek
