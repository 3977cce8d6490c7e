/*
 * Exercises secret hashing, the attempt throttle and UTF-16 length counting without the account
 * service around them. The throttle tests pass the clock reading in as a value, so waits of up to
 * a minute are checked without sleeping. wait_of probes a key and leaves it free again, while
 * attempt_of hands over a held attempt whose outcome the test must record or let lapse.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <stdexcept>
#include <thread>
#include <variant>
#include <vector>

#include "account_checks.hpp"
#include "attempt_throttle.hpp"
#include "secret_hash.hpp"

namespace zanvek {
namespace {

using namespace std::chrono_literals;

// The literal also pins kHashIterations: another iteration count gives another hash, and hashes
// already stored would stop matching.
TEST(SecretHash, IsPbkdf2Sha256OfTheSaltCharacters) {
  // Reference value from another PBKDF2 implementation (Python's hashlib).
  EXPECT_EQ(hash_secret("premier-mdp", "0123456789abcdef0123456789abcdef"),
            "f1e82c0c645fd26a114b0823953134189d91d51b786ac4e89130d2c6547b882b");
}

TEST(SecretHash, SaltsAreFreshHexadecimal) {
  const auto first = new_salt();
  EXPECT_EQ(first.size(), 32u);
  EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(first, new_salt());
}

// The unequal lengths matter as much as the differing letter: "abc" is a prefix of "abcd" and must
// still be refused.
TEST(SecretHash, SameHashNeedsEqualTexts) {
  EXPECT_TRUE(same_hash("abc", "abc"));
  EXPECT_FALSE(same_hash("abc", "abd"));
  EXPECT_FALSE(same_hash("abc", "abcd"));
  EXPECT_FALSE(same_hash("", "abc"));
}

// The wait before `key` may try; none when a try of it begins, which ends uncounted.
std::optional<int> wait_of(AttemptThrottle& throttle, const std::string& key, AttemptThrottle::Clock::time_point now) {
  // When the try begins, `begun` holds the Attempt, and its destructor frees the key on return. A
  // probe therefore changes neither the failure count nor the wait.
  const auto begun = throttle.begin_attempt(key, now);
  if (const auto* left = std::get_if<int>(&begun)) return *left;
  return std::nullopt;
}

AttemptThrottle::Attempt attempt_of(AttemptThrottle& throttle, const std::string& key,
                                    AttemptThrottle::Clock::time_point now) {
  auto begun = throttle.begin_attempt(key, now);
  // Throwing makes an unexpected wait fail the test at once, instead of reaching std::get with the
  // wrong alternative.
  if (std::holds_alternative<int>(begun)) throw std::runtime_error(key + " must wait");
  return std::move(std::get<AttemptThrottle::Attempt>(begun));
}

TEST(AttemptThrottle, WaitsFromTheThirdFailureDoublingToAMinute) {
  AttemptThrottle throttle;
  auto now = AttemptThrottle::Clock::now();
  // One entry per failure in a row: the third gives 2 seconds, the seventh 32, and the eighth
  // would give 64 but is capped at 60.
  const std::optional<int> expected[] = {std::nullopt, std::nullopt, 2, 4, 8, 16, 32, 60, 60, 60};
  for (const auto& wait : expected) {
    EXPECT_EQ(attempt_of(throttle, "login:gerant", now).record_failure(now), wait);
    if (!wait) continue;
    EXPECT_EQ(wait_of(throttle, "login:gerant", now), wait);
    // One millisecond before the end still reports 1, because what is left is rounded up and never
    // shown as zero.
    EXPECT_EQ(wait_of(throttle, "login:gerant", now + std::chrono::seconds(*wait) - 1ms), 1);
    // Moves to the exact end of the wait, where the next try is allowed; without this step
    // attempt_of would throw on the next round.
    now += std::chrono::seconds(*wait);
  }
}

TEST(AttemptThrottle, KeysAreApartAndARightAttemptClears) {
  AttemptThrottle throttle;
  const auto now = AttemptThrottle::Clock::now();
  for (int i = 0; i < 3; ++i) attempt_of(throttle, "answer:stock", now).record_failure(now);
  EXPECT_EQ(wait_of(throttle, "answer:stock", now), 2);
  EXPECT_FALSE(wait_of(throttle, "answer:vendeur", now).has_value());
  EXPECT_FALSE(wait_of(throttle, "login:stock", now).has_value());
  attempt_of(throttle, "answer:stock", now + 2s).record_success();
  // Asked at the earlier `now`, when the old wait would still be running: success has removed the
  // wait itself, not just outlived it.
  EXPECT_FALSE(wait_of(throttle, "answer:stock", now).has_value());
  // A fourth failure in a row would impose 4 seconds; no wait here shows that the count restarted
  // at one.
  EXPECT_EQ(attempt_of(throttle, "answer:stock", now).record_failure(now), std::nullopt);
}

TEST(AttemptThrottle, ATryBeingCheckedHoldsItsKeyUntilItEnds) {
  AttemptThrottle throttle;
  const auto now = AttemptThrottle::Clock::now();
  {
    // Held until the block closes, with no outcome recorded, as when a check is left by an
    // exception.
    const auto held = attempt_of(throttle, "login:gerant", now);
    EXPECT_EQ(wait_of(throttle, "login:gerant", now), 1);
    EXPECT_FALSE(wait_of(throttle, "login:vendeur", now).has_value());
  }
  // Ended by an exception: free again, and nothing counted.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(attempt_of(throttle, "login:gerant", now).record_failure(now), std::nullopt);
}

// Tries sent together are checked one at a time: no more than the free
// failures pass before the wait. One clock reading, so no wait runs out.
TEST(AttemptThrottle, TriesStartedTogetherPassNoMoreThanTheFreeFailures) {
  AttemptThrottle throttle;
  const auto now = AttemptThrottle::Clock::now();
  constexpr int kTries = 16;
  std::atomic<int> checked = 0;
  std::atomic<int> refused = 0;
  // Releases the threads together once all 16 have arrived, so that their calls to begin_attempt
  // really compete.
  std::latch start(kTries);
  std::vector<std::thread> tries;
  for (int i = 0; i < kTries; ++i) {
    tries.emplace_back([&] {
      start.arrive_and_wait();
      auto begun = throttle.begin_attempt("backup-manager", now);
      auto* attempt = std::get_if<AttemptThrottle::Attempt>(&begun);
      if (!attempt) {
        refused += 1;
        return;
      }
      checked += 1;
      // The hash takes its time.
      std::this_thread::sleep_for(5ms);
      attempt->record_failure(now);
    });
  }
  for (auto& one : tries) one.join();
  EXPECT_GE(checked, 1);
  // Two free failures plus the third, which imposes the wait, make three at most. Fewer is
  // possible, since a thread arriving while another is being checked is refused and does not try
  // again.
  EXPECT_LE(checked, AttemptThrottle::kFreeFailures + 1);
  EXPECT_EQ(checked + refused, kTries);
  // The 2-second wait exists only if a third failure was recorded, which depends on how the
  // threads were scheduled.
  if (checked > AttemptThrottle::kFreeFailures) {
    EXPECT_EQ(wait_of(throttle, "backup-manager", now), 2);
  }
}

TEST(PasswordLength, CountsUtf16Units) {
  EXPECT_EQ(utf16_length("abcdefg"), 7u);
  // Each é takes two bytes in UTF-8 but one UTF-16 unit, so 16 bytes count as 8; each emoji below
  // takes four bytes and two units.
  EXPECT_EQ(utf16_length("éééééééé"), 8u);
  EXPECT_EQ(utf16_length("😀😀😀😀"), 8u);
}

}  // namespace
}  // namespace zanvek
