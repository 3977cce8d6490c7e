#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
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
};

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
  // to 599 or a body that could not be read gives the client's text alone.
  Outcome<std::string> get(std::string_view url, std::string_view label);

 private:
  struct Handle;
  explicit HttpsClient(std::unique_ptr<Handle> handle);
  std::unique_ptr<Handle> handle_;
};

}  // namespace zanvek::rates
