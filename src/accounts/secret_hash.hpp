#pragma once

#include <string>
#include <string_view>

namespace zanvek {

inline constexpr int kHashIterations = 150'000;

// PBKDF2-HMAC-SHA256 of `secret` with the salt's own characters (not the
// bytes its hexadecimal digits spell), 32 bytes as lower-case hexadecimal:
// the stored hashes were made that way and must keep verifying.
std::string hash_secret(std::string_view secret, std::string_view salt);

// 16 random bytes as 32 lower-case hexadecimal characters.
std::string new_salt();

// Compares in a time that does not depend on where the texts differ.
bool same_hash(std::string_view computed, std::string_view stored);

}  // namespace zanvek
