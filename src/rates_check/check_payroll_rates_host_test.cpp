// The whole check as the interface's tests meet it: the test host process,
// answering a JSON request line, against the loopback sources.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "temp_folder.hpp"
#include "loopback_https.hpp"
#include "rates_sources.hpp"
#include "test_pdf.hpp"

// POSIX leaves this declaration to the program; posix_spawn takes it below so that the host
// inherits the test's environment.
extern char** environ;

namespace zanvek {
namespace {

using rates::testing::FixtureRoute;
using rates::testing::FixtureServer;

// One end of a pipe, closed once.
class PipeEnd {
 public:
  // -1 stands for no descriptor, so an end made without one closes nothing.
  explicit PipeEnd(int fd = -1) : fd_(fd) {}
  ~PipeEnd() { close_now(); }
  PipeEnd(const PipeEnd&) = delete;
  PipeEnd& operator=(const PipeEnd&) = delete;
  int fd() const { return fd_; }
  // Takes ownership of fd and first closes the descriptor held until then.
  void adopt(int fd) {
    close_now();
    fd_ = fd;
  }
  void close_now() {
    if (fd_ >= 0) close(fd_);
    // Forgetting the number makes a second call do nothing. Closing it twice could hit an
    // unrelated file that had been given the same number since.
    fd_ = -1;
  }

 private:
  int fd_;
};

// The status stays -1 unless the host exited by itself, so a host ended by a signal is not
// mistaken for one that returned 0.
struct HostRun {
  int status = -1;
  std::vector<std::string> lines;
};

// The test host with piped standard input and output. A host still running
// when this goes away is killed, so a failed test leaves no process behind.
class HostProcess {
 public:
  // Starts the host with one pipe in each direction. The test's ends go into the members; the
  // host's ends are locals, closed on return. That closing matters: while the test still held the
  // writing end of the output, finish would never read an end of file.
  explicit HostProcess(const std::vector<std::string>& options) {
    int to_host[2];
    int from_host[2];
    // Close-on-exec keeps the test's own ends out of the host. A host that inherited the writing
    // end of its own input would never see that input end.
    if (pipe2(to_host, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    input_.adopt(to_host[1]);
    PipeEnd host_input(to_host[0]);
    if (pipe2(from_host, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    output_.adopt(from_host[0]);
    PipeEnd host_output(from_host[1]);

    std::vector<std::string> arguments{ZANVEK_TEST_HOST};
    arguments.insert(arguments.end(), options.begin(), options.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of arguments, which must not change until the spawn is
    // done.
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicates made by dup2 do not carry close-on-exec, so standard input and output stay
    // open in the host while the original descriptors close.
    posix_spawn_file_actions_adddup2(&actions, host_input.fd(), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, host_output.fd(), STDOUT_FILENO);
    const int spawned = posix_spawn(&pid_, ZANVEK_TEST_HOST, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The destructor does not run when the constructor throws, but the PipeEnd members and locals
    // still close their descriptors.
    if (spawned != 0) throw std::runtime_error("cannot start " ZANVEK_TEST_HOST);
  }

  ~HostProcess() {
    // finish resets pid_ once it has collected the host, so a process number reused since then is
    // not killed. The wait after the kill leaves no zombie.
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  HostProcess(const HostProcess&) = delete;
  HostProcess& operator=(const HostProcess&) = delete;

  void send(const std::string& input) {
    // A pipe may take only part of the input, so each round goes on from the bytes already
    // written; a call interrupted by a signal is simply repeated.
    for (std::size_t written = 0; written < input.size();) {
      const auto count = write(input_.fd(), input.data() + written, input.size() - written);
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) throw std::runtime_error("cannot write to the test host");
      written += static_cast<std::size_t>(count);
    }
  }

  // Writes `input`, ends it, and reads every answer line until the host exits.
  HostRun finish(const std::string& input) {
    send(input);
    // The end of input tells the host that no request follows. It has to come before the loop
    // below, which reads until the host closes its output.
    input_.close_now();

    std::string output;
    char buffer[4096];
    for (;;) {
      const auto count = read(output_.fd(), buffer, sizeof buffer);
      if (count < 0 && errno == EINTR) continue;
      // Zero means that the writing end is closed everywhere; a read error also ends the loop and
      // keeps what has arrived.
      if (count <= 0) break;
      output.append(buffer, static_cast<std::size_t>(count));
    }

    HostRun run;
    int wait_status = 0;
    // The wait comes after the output is drained: a host blocked on a full pipe could not exit.
    if (waitpid(pid_, &wait_status, 0) == pid_ && WIFEXITED(wait_status)) run.status = WEXITSTATUS(wait_status);
    pid_ = -1;
    std::istringstream lines(output);
    // A last line without a newline still counts, and empty output gives no line at all.
    for (std::string line; std::getline(lines, line);) run.lines.push_back(line);
    return run;
  }

 private:
  pid_t pid_ = -1;
  PipeEnd input_;
  PipeEnd output_;
};

const std::string kCnapsPath(rates::kRatesSources[0].path);
const std::string kOstiePath(rates::kRatesSources[1].path);
const std::string kDgiPath(rates::kRatesSources[2].path);

// The three sources of the worked example of the check.
std::map<std::string, FixtureRoute> worked_example_routes() {
  // The figures behind the expected rates: the yearly reduction of 30.000 is expected as 2500 a
  // month (30000 / 12). The reminder repeats 5 % beside 480.000, which must not displace 450.000
  // as irsa_limit_5.
  const std::vector<std::string> document{
      "Barème mensuel de l'impôt :", "jusqu'à 350.000 Ar 0 %",     "jusqu'à 450.000 Ar 5 %",
      "jusqu'à 550.000 Ar 10 %",     "jusqu'à 700.000 Ar 15 %",    "au-delà de 700.000 Ar 20 %",
      "Rappel : 480.000 Ar 5 %",     "Minimum de perception : 4.000 Ar.",
      "Réduction pour personne à charge : 30.000 Ar par an.",
  };
  const std::vector<std::pair<std::string, std::string>> html{{"Content-Type", "text/html; charset=utf-8"}};
  return {
      {kCnapsPath, {200, html, "<h2>Historique</h2>\n<p>SME non agricole&nbsp;: <strong>262&nbsp;680</strong> Ar</p>"}},
      {kOstiePath, {200, html, "<p>Cotisation salarié&nbsp;: 1 %, employeur&nbsp;: 5&nbsp;%</p>"}},
      {kDgiPath, {200, {{"Content-Type", "application/pdf"}}, rates::testing::text_pdf(document)}},
  };
}

// Every source pointed at `server`; the test authority trusted only when asked.
std::vector<std::string> host_options(const std::filesystem::path& data_dir, const FixtureServer& server,
                                      bool trust_test_authority) {
  std::vector<std::string> options{"--data-dir", data_dir.string()};
  for (const auto& source : rates::kRatesSources) {
    options.insert(options.end(), {"--rates-base", std::string(source.key) + "=" + server.base()});
  }
  // Without this option the host is not told of the authority behind the fixture's certificate,
  // and the connection is expected to fail.
  if (trust_test_authority) {
    options.insert(options.end(), {"--rates-ca", rates::testing::test_certificates().ca_pem.string()});
  }
  return options;
}

// The newline is part of the request, as the host takes one JSON object per line.
const std::string kCheckRequest = R"({"id":1,"command":"check_payroll_rates","arguments":{}})"
                                  "\n";

std::vector<std::string> requested_paths(const FixtureServer& server) {
  std::vector<std::string> paths;
  for (const auto& request : server.requests()) paths.push_back(request.path);
  return paths;
}

TEST(CheckPayrollRatesHost, WorkedExampleGivesItsSixteenRatesAfterAskingEachSourceInOrder) {
  testing::TempFolder data;
  FixtureServer server(worked_example_routes());
  // The temporary host lasts until the end of this statement; finish has collected it by then, so
  // its destructor kills nothing.
  const auto run = HostProcess(host_options(data.path(), server, true)).finish(kCheckRequest);

  EXPECT_EQ(run.status, 0);
  // ASSERT stops the test here, before lines[0] would be read from an empty vector.
  ASSERT_EQ(run.lines.size(), 1u);
  const auto answer = nlohmann::ordered_json::parse(run.lines[0]);
  ASSERT_TRUE(answer.contains("result")) << run.lines[0];
  EXPECT_EQ(answer["id"], 1);
  const auto& result = answer["result"];
  std::vector<std::string> members;
  for (const auto& [key, value] : result.items()) members.push_back(key);
  EXPECT_EQ(members, (std::vector<std::string>{"rates", "effective_date", "checked_at", "sources_checked"}));

  // The rates come in no fixed order: compared by key.
  const auto rates = nlohmann::json::parse(result["rates"].dump());
  // The ceiling expected is eight times the minimum wage: 8 × 262680 = 2101440. The two cnaps
  // rates, 1 and 13, are printed on none of the pages served.
  EXPECT_EQ(rates, (nlohmann::json{{"cnaps_employee_rate", 1},
                                   {"cnaps_employer_rate", 13},
                                   {"ostie_employee_rate", 1},
                                   {"ostie_employer_rate", 5},
                                   {"sme_non_agri", 262680},
                                   {"social_ceiling", 2101440},
                                   {"irsa_limit_0", 350000},
                                   {"irsa_limit_5", 450000},
                                   {"irsa_limit_10", 550000},
                                   {"irsa_limit_15", 700000},
                                   {"irsa_rate_5", 5},
                                   {"irsa_rate_10", 10},
                                   {"irsa_rate_15", 15},
                                   {"irsa_rate_20", 20},
                                   {"irsa_minimum", 4000},
                                   {"dependent_reduction_monthly", 2500}}));
  EXPECT_EQ(result["effective_date"], "2026-03-01");
  EXPECT_TRUE(result["checked_at"].is_string());
  EXPECT_EQ(result["sources_checked"], 3);

  // Comparing whole lists checks the order and also that no source is asked twice.
  EXPECT_EQ(requested_paths(server), (std::vector<std::string>{kCnapsPath, kOstiePath, kDgiPath}));
}

TEST(CheckPayrollRatesHost, WithoutTheTestAuthorityTheFirstSourceIsRefusedAndNoOtherAsked) {
  testing::TempFolder data;
  FixtureServer server(worked_example_routes());
  const auto run = HostProcess(host_options(data.path(), server, false)).finish(kCheckRequest);

  // A failed check is still an answered request, so the host is expected to exit with 0.
  EXPECT_EQ(run.status, 0);
  ASSERT_EQ(run.lines.size(), 1u);
  const auto answer = nlohmann::json::parse(run.lines[0]);
  EXPECT_EQ(answer["id"], 1);
  ASSERT_TRUE(answer.contains("error")) << run.lines[0];
  const auto error = answer["error"].get<std::string>();
  const std::string prefix = "CNaPS inaccessible: ";
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test. The reason after the prefix is only required to be non-empty, so its wording may change.
  EXPECT_EQ(error.rfind(prefix, 0), 0u) << error;
  EXPECT_GT(error.size(), prefix.size()) << error;
  // The certificate is refused during the handshake, before any request line.
  EXPECT_TRUE(requested_paths(server).empty());
}

TEST(CheckPayrollRatesHost, AnExitDuringACheckWhoseSourceNeverAnswersIsNotHeldByIt) {
  using namespace std::chrono_literals;
  testing::TempFolder data;
  auto routes = worked_example_routes();
  // Longer than the request's own 20 seconds.
  routes[kCnapsPath].delay_seconds = 60;
  FixtureServer server(routes);
  HostProcess host(host_options(data.path(), server, true));
  // Unlike finish, send leaves the input open, so a second request can follow while the check is
  // under way.
  host.send(kCheckRequest);
  // In flight once the source holds its request.
  for (int tries = 0; tries < 300 && requested_paths(server).empty(); ++tries) std::this_thread::sleep_for(50ms);
  // The loop gives up after 300 pauses of 50 ms, about 15 seconds, and this then fails. It also
  // shows that the check still waits on its first source.
  ASSERT_EQ(requested_paths(server), std::vector<std::string>{kCnapsPath});

  // The clock starts before the exit request is written and is read after finish has collected the
  // host, so the limit covers the whole shutdown.
  const auto asked = std::chrono::steady_clock::now();
  const auto run = host.finish(R"({"id":2,"command":"force_exit_app","arguments":{}})"
                               "\n");
  // Well under the source's 20 seconds, however busy the machine.
  EXPECT_LT(std::chrono::steady_clock::now() - asked, 5s);
  EXPECT_EQ(run.status, 0);
  // The exit is answered; the abandoned check never is.
  ASSERT_EQ(run.lines.size(), 1u);
  // The null result comes from the dispatcher, which resolves force_exit_app with nullptr.
  EXPECT_EQ(nlohmann::json::parse(run.lines[0]), (nlohmann::json{{"id", 2}, {"result", nullptr}}));
}

}  // namespace
}  // namespace zanvek
