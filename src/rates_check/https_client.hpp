#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <stop_token>
#include <string>
#include <string_view>

#include "error_text.hpp"

namespace zanvek::rates {

struct ClientSettings {
  // Each request's whole time: name resolution, connection, TLS, waiting for
  // the response and reading all of its body.
  std::chrono::milliseconds timeout{std::chrono::seconds(20)};
  // PEM file of certificate authorities trusted beside the system's, or empty.
  std::string extra_ca_file;
  // Asked when the application exits: a request in flight is abandoned at once.
  std::stop_token stop;
};

// The failure of a request abandoned because the application exits; never shown.
inline constexpr const char* kAbandonedText = "Vérification abandonnée : l’application se ferme.";

// A body larger than this is refused rather than held in memory.
inline constexpr std::size_t kMaxBodyBytes = 20 * 1024 * 1024;

// One HTTPS client for one check: GET only, https only (redirects included),
// certificates verified, the fixed user agent, no cookies and no proxy.
class HttpsClient {
 public:
  // Fails with the client's own text when it cannot be set up.
  static Outcome<HttpsClient> make(const ClientSettings& settings);

  HttpsClient(HttpsClient&&) noexcept;
  HttpsClient& operator=(HttpsClient&&) noexcept;
  ~HttpsClient();

  // The whole body of `url`. When no response arrived, the failure reads
  // "<label> inaccessible: " and the client's description; a status from 400
  // to 599 or a body that could not be read gives the client's text alone;
  // a request abandoned at the exit, kAbandonedText.
  Outcome<std::string> get(std::string_view url, std::string_view label);

 private:
  struct Handle;
  explicit HttpsClient(std::unique_ptr<Handle> handle);
  std::unique_ptr<Handle> handle_;
};

}  // namespace zanvek::rates
