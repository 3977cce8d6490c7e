#include "loopback_https.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

extern char** environ;

namespace zanvek::rates::testing {

namespace fs = std::filesystem;

namespace {

// The process id keeps parallel test processes apart and the counter keeps calls within one
// process apart, for example stem-4711-0 and stem-4711-1. Removing the folder first clears what an
// earlier process with the same id may have left.
fs::path fresh_folder(const std::string& stem) {
  static std::atomic<int> counter{0};
  const fs::path folder =
      fs::temp_directory_path() / (stem + "-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

// Any non-zero status throws, so a failed openssl step stops the setup at once instead of leaving
// a missing file for a later step.
void run(const std::string& command) {
  if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

// Single quotes keep spaces in the temporary path from splitting the shell argument; the path
// itself must hold no single quote.
std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

void write_file(const fs::path& path, const std::string& content) {
  std::ofstream file(path, std::ios::binary);
  file << content;
}

// An authority in `folder` named `name`, and a server certificate for
// 127.0.0.1 that it signed.
void make_authority_and_server(const fs::path& folder, const std::string& name) {
  const fs::path ca_key = folder / (name + "-ca.key");
  const fs::path ca_pem = folder / (name + "-ca.pem");
  const fs::path key = folder / (name + "-server.key");
  const fs::path csr = folder / (name + "-server.csr");
  const fs::path cert = folder / (name + "-server.pem");
  const fs::path extensions = folder / (name + "-server.ext");
  // Clients that connect to an IP address check it against the IP entry of subjectAltName, so the
  // common name alone would not do. The extensions go in a file because the signing step below
  // reads them with -extfile.
  write_file(extensions,
             "subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\nkeyUsage=digitalSignature\n"
             "extendedKeyUsage=serverAuth\n");
  const std::string quiet = " >/dev/null 2>&1";
  // -nodes leaves the key unencrypted, so openssl does not stop to ask for a passphrase.
  run("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj '/CN=" + name +
      " test authority' -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign"
      " -keyout " + quoted(ca_key) + " -out " + quoted(ca_pem) + quiet);
  run("openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj '/CN=127.0.0.1' -keyout " +
      quoted(key) + " -out " + quoted(csr) + quiet);
  // The authority must exist before this step, which signs the request with its key;
  // -CAcreateserial makes the serial number file that a new authority lacks.
  run("openssl x509 -req -days 2 -in " + quoted(csr) + " -CA " + quoted(ca_pem) + " -CAkey " + quoted(ca_key) +
      " -CAcreateserial -extfile " + quoted(extensions) + " -out " + quoted(cert) + quiet);
}

// Expects an array of [name, value] pairs, which keeps repeated headers and their order; at()
// throws on a shorter pair.
std::vector<std::pair<std::string, std::string>> header_list(const nlohmann::json& json) {
  std::vector<std::pair<std::string, std::string>> headers;
  for (const auto& pair : json) headers.emplace_back(pair.at(0).get<std::string>(), pair.at(1).get<std::string>());
  return headers;
}

}  // namespace

const TestCertificates& test_certificates() {
  // Removes the folder when the test process ends.
  struct Made {
    TestCertificates certificates;
    ~Made() {
      // The error_code overload reports a failed removal without throwing, which a destructor must
      // not do.
      std::error_code ignored;
      fs::remove_all(certificates.folder, ignored);
    }
  };
  // A static local is initialised once even when several threads arrive together. If making the
  // certificates throws, the next call tries again.
  static const Made made_once{[] {
    TestCertificates made;
    made.folder = fresh_folder("zanvek-rates-certs");
    make_authority_and_server(made.folder, "trusted");
    // This authority's certificate is not handed out, so a client that trusts ca_pem has no chain
    // to the stranger server.
    make_authority_and_server(made.folder, "stranger");
    made.ca_pem = made.folder / "trusted-ca.pem";
    made.server_cert = made.folder / "trusted-server.pem";
    made.server_key = made.folder / "trusted-server.key";
    made.untrusted_cert = made.folder / "stranger-server.pem";
    made.untrusted_key = made.folder / "stranger-server.key";
    return made;
  }()};
  return made_once.certificates;
}

// Compares names exactly, so ask in lower case. The first of several equal names wins, and a
// missing header reads as an empty string.
std::string RecordedRequest::header(const std::string& name) const {
  for (const auto& [key, value] : headers) {
    if (key == name) return value;
  }
  return {};
}

FixtureServer::FixtureServer(const std::map<std::string, FixtureRoute>& routes, Certificate certificate)
    : folder_(fresh_folder("zanvek-rates-fixture")) {
  nlohmann::json table = nlohmann::json::object();
  int index = 0;
  for (const auto& [path, route] : routes) {
    // Bodies travel as files because a body may hold any bytes, while dump() throws on strings
    // that are not valid UTF-8.
    const fs::path body_file = folder_ / ("body-" + std::to_string(index++));
    write_file(body_file, route.body);
    table[path] = {{"status", route.status},
                   {"headers", route.headers},
                   {"body_file", body_file.string()},
                   {"delay", route.delay_seconds},
                   {"trickle_chunk", route.trickle_chunk},
                   {"trickle_interval", route.trickle_interval_seconds}};
  }
  write_file(folder_ / "routes.json", table.dump());
  write_file(folder_ / "requests.jsonl", "");

  const auto& certificates = test_certificates();
  const bool trusted = certificate == Certificate::trusted;
  const std::vector<std::string> arguments{
      ZANVEK_RATES_FIXTURE_PYTHON,
      ZANVEK_RATES_FIXTURE_SERVER,
      "--cert",
      (trusted ? certificates.server_cert : certificates.untrusted_cert).string(),
      "--key",
      (trusted ? certificates.server_key : certificates.untrusted_key).string(),
      "--routes",
      (folder_ / "routes.json").string(),
      "--log",
      (folder_ / "requests.jsonl").string(),
  };
  // argv borrows the character data of arguments, which must stay alive and unchanged until
  // posix_spawn returns. The closing null pointer marks the end of the list.
  std::vector<char*> argv;
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard output becomes the pipe's write end, on which it reports its port.
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
  const int spawned = posix_spawn(&pid_, ZANVEK_RATES_FIXTURE_PYTHON, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its own write end, or the read loop below would wait forever when the
  // child exits without printing a line.
  close(pipe_ends[1]);
  if (spawned != 0) {
    close(pipe_ends[0]);
    throw std::runtime_error("cannot start the fixture server");
  }
  std::string line;
  char c = 0;
  while (read(pipe_ends[0], &c, 1) == 1 && c != '\n') line.push_back(c);
  close(pipe_ends[0]);
  // atoi gives 0 for an empty or non-numeric line, so a server that died early is caught by the
  // check below.
  port_ = std::atoi(line.c_str());
  if (port_ <= 0) throw std::runtime_error("the fixture server did not start");
}

FixtureServer::~FixtureServer() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    // Waiting reaps the child and makes sure it has stopped using the folder before the folder is
    // removed.
    waitpid(pid_, nullptr, 0);
  }
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

std::string FixtureServer::base() const { return "https://127.0.0.1:" + std::to_string(port_); }

// Reads the whole log anew on each call, one JSON object per line, so a later call also sees
// requests logged since.
std::vector<RecordedRequest> FixtureServer::requests() const {
  std::vector<RecordedRequest> recorded;
  std::ifstream log(folder_ / "requests.jsonl");
  for (std::string line; std::getline(log, line);) {
    const auto entry = nlohmann::json::parse(line);
    recorded.push_back({entry.at("path").get<std::string>(), header_list(entry.at("headers"))});
  }
  return recorded;
}

// Binding to port 0 lets the kernel pick a free port, which getsockname reads back. Closing the
// socket leaves the port unused until some process takes it.
int closed_port() {
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  bind(listener, reinterpret_cast<sockaddr*>(&address), length);
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  close(listener);
  return ntohs(address.sin_port);
}

}  // namespace zanvek::rates::testing
