#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

namespace zanvek::rates::testing {

// A test certificate authority and two server certificates for 127.0.0.1:
// one it signed, one signed by an authority nobody trusts. Made once per test
// process with the openssl command, in a temporary folder.
struct TestCertificates {
  std::filesystem::path folder;
  std::filesystem::path ca_pem;
  std::filesystem::path server_cert;
  std::filesystem::path server_key;
  std::filesystem::path untrusted_cert;
  std::filesystem::path untrusted_key;
};
const TestCertificates& test_certificates();

struct FixtureRoute {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  double delay_seconds = 0;     // before the status line
  std::size_t trickle_chunk = 0;  // body bytes per write, 0 for all at once
  double trickle_interval_seconds = 0;
};

struct RecordedRequest {
  std::string path;
  std::vector<std::pair<std::string, std::string>> headers;  // names in lower case, in order

  std::string header(const std::string& name) const;
};

// A loopback HTTPS server in its own process, serving fixed routes and
// recording every request it receives.
class FixtureServer {
 public:
  enum class Certificate { trusted, untrusted };

  explicit FixtureServer(const std::map<std::string, FixtureRoute>& routes,
                         Certificate certificate = Certificate::trusted);
  ~FixtureServer();
  FixtureServer(const FixtureServer&) = delete;
  FixtureServer& operator=(const FixtureServer&) = delete;

  int port() const { return port_; }
  std::string base() const;  // "https://127.0.0.1:PORT"
  std::vector<RecordedRequest> requests() const;

 private:
  std::filesystem::path folder_;
  pid_t pid_ = -1;
  int port_ = 0;
};

// A loopback port that nothing listens on.
int closed_port();

}  // namespace zanvek::rates::testing
