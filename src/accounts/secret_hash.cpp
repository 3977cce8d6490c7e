/*
 * Derives, salts and compares secret hashes with OpenSSL. A failing OpenSSL call throws, so a
 * zero-filled buffer is never returned as a hash or a salt.
 */
#include "secret_hash.hpp"

#include <array>
#include <stdexcept>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace zanvek {

namespace {

std::string to_hex(const unsigned char* bytes, std::size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(size * 2);
  for (std::size_t i = 0; i < size; ++i) {
    // High half first, so the byte 0x1f becomes "1f"; the order must stay, since stored hashes are
    // compared as text.
    hex += kDigits[bytes[i] >> 4];
    hex += kDigits[bytes[i] & 0xf];
  }
  return hex;
}

}  // namespace

std::string hash_secret(std::string_view secret, std::string_view salt) {
  std::array<unsigned char, 32> key{};
  if (PKCS5_PBKDF2_HMAC(secret.data(), static_cast<int>(secret.size()),
                        reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                        kHashIterations, EVP_sha256(), static_cast<int>(key.size()), key.data()) != 1) {
    throw std::runtime_error("Calcul du condensat impossible.");
  }
  return to_hex(key.data(), key.size());
}

std::string new_salt() {
  std::array<unsigned char, 16> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
    throw std::runtime_error("Source aléatoire indisponible.");
  }
  return to_hex(bytes.data(), bytes.size());
}

bool same_hash(std::string_view computed, std::string_view stored) {
  // CRYPTO_memcmp reads the same number of bytes from both sides, so unequal lengths must be
  // settled before it.
  if (computed.size() != stored.size()) return false;
  return CRYPTO_memcmp(computed.data(), stored.data(), computed.size()) == 0;
}

}  // namespace zanvek
