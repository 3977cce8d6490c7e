#include <gtest/gtest.h>

#include "account_checks.hpp"
#include "attempt_throttle.hpp"
#include "secret_hash.hpp"

namespace zanvek {
namespace {

using namespace std::chrono_literals;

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

TEST(SecretHash, SameHashNeedsEqualTexts) {
  EXPECT_TRUE(same_hash("abc", "abc"));
  EXPECT_FALSE(same_hash("abc", "abd"));
  EXPECT_FALSE(same_hash("abc", "abcd"));
  EXPECT_FALSE(same_hash("", "abc"));
}

TEST(AttemptThrottle, WaitsFromTheThirdFailureDoublingToAMinute) {
  AttemptThrottle throttle;
  auto now = AttemptThrottle::Clock::now();
  const std::optional<int> expected[] = {std::nullopt, std::nullopt, 2, 4, 8, 16, 32, 60, 60, 60};
  for (const auto& wait : expected) {
    EXPECT_FALSE(throttle.seconds_left("login:gerant", now).has_value());
    EXPECT_EQ(throttle.record_failure("login:gerant", now), wait);
    if (!wait) continue;
    EXPECT_EQ(throttle.seconds_left("login:gerant", now), wait);
    EXPECT_EQ(throttle.seconds_left("login:gerant", now + std::chrono::seconds(*wait) - 1ms), 1);
    now += std::chrono::seconds(*wait);
  }
}

TEST(AttemptThrottle, KeysAreApartAndARightAttemptClears) {
  AttemptThrottle throttle;
  const auto now = AttemptThrottle::Clock::now();
  for (int i = 0; i < 3; ++i) throttle.record_failure("answer:stock", now);
  EXPECT_EQ(throttle.seconds_left("answer:stock", now), 2);
  EXPECT_FALSE(throttle.seconds_left("answer:vendeur", now).has_value());
  EXPECT_FALSE(throttle.seconds_left("login:stock", now).has_value());
  throttle.record_success("answer:stock");
  EXPECT_FALSE(throttle.seconds_left("answer:stock", now).has_value());
  EXPECT_EQ(throttle.record_failure("answer:stock", now), std::nullopt);
}

TEST(PasswordLength, CountsUtf16Units) {
  EXPECT_EQ(utf16_length("abcdefg"), 7u);
  EXPECT_EQ(utf16_length("éééééééé"), 8u);
  EXPECT_EQ(utf16_length("😀😀😀😀"), 8u);
}

}  // namespace
}  // namespace zanvek
