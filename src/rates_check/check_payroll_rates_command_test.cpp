/*
 * Sends requests through the dispatcher in process, with a local fixture server in place of the
 * rate sources. Each request carries a responder that records into a shared log under a lock; the
 * helper waits for the log to fill, then lets the run time join its tasks before the assertions
 * see the answers. The cases cover a successful check, a page that lacks its figure, and names the
 * dispatcher has to decline.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <regex>
#include <vector>

#include <nlohmann/json.hpp>

#include "dispatcher.hpp"
#include "folder_app.hpp"
#include "loopback_https.hpp"
#include "rates_sources.hpp"
#include "test_pdf.hpp"

namespace zanvek {
namespace {

using rates::testing::FixtureRoute;
using rates::testing::FixtureServer;

// The index given to responder_for, kept because answers may arrive in another order than the
// requests.
struct Answer {
  std::size_t request = 0;
  bool ok = false;
  std::string payload;
};

// Every answer given, in the order given.
class AnswerLog {
 public:
  // The sink holds a pointer to this log, so the log must outlive every responder made here.
  Responder responder_for(std::size_t request) {
    return Responder([this, request](bool ok, std::string payload) {
      std::lock_guard guard(lock_);
      answers_.push_back({request, ok, std::move(payload)});
      changed_.notify_all();
    });
  }
  void wait_for(std::size_t count) {
    std::unique_lock guard(lock_);
    // Returns after two minutes even when answers are missing; the caller's count per request then
    // shows the gap.
    changed_.wait_for(guard, std::chrono::minutes(2), [&] { return answers_.size() >= count; });
  }
  std::vector<Answer> answers() {
    std::lock_guard guard(lock_);
    return answers_;
  }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<Answer> answers_;
};

std::map<std::string, FixtureRoute> official_routes() {
  // These amounts return in the assertions: 550.000 here is expected as irsa_limit_10 = 550000,
  // and 262&nbsp;680 below as sme_non_agri = 262680.
  const std::vector<std::string> scale{"jusqu'à 350.000 Ar 0 %", "jusqu'à 450.000 Ar 5 %", "jusqu'à 550.000 Ar 10 %",
                                       "jusqu'à 700.000 Ar 15 %"};
  return {
      {std::string(rates::kRatesSources[0].path), {200, {}, "<p>SME non agricole&nbsp;: 262&nbsp;680 Ar</p>"}},
      {std::string(rates::kRatesSources[1].path), {200, {}, "<p>salarié 1 %, employeur 5 %</p>"}},
      {std::string(rates::kRatesSources[2].path), {200, {}, rates::testing::text_pdf(scale)}},
  };
}

// Sends `count` checks in a row through the dispatcher, each taken at once,
// and gives every answer once all tasks have ended.
std::vector<Answer> check_through_dispatcher(const FixtureServer& server, std::size_t count) {
  RatesSourceOverrides overrides;
  // One server stands for every source and tells them apart by path.
  for (const auto& source : rates::kRatesSources) overrides.base_by_source[std::string(source.key)] = server.base();
  overrides.extra_ca_file = rates::testing::test_certificates().ca_pem.string();

  // Declared before the run time, so that it is still alive while the last tasks write to it.
  AnswerLog log;
  {
    TaskRuntime runtime;  // outside the app, so that no task has to join its own pool
    auto app = std::make_shared<testing::FolderApp>(std::filesystem::temp_directory_path(), runtime, overrides);
    for (std::size_t i = 0; i < count; ++i) {
      CommandRequest request{"check_payroll_rates", nlohmann::json{{"ignored", true}}, app, log.responder_for(i)};
      // True says that the request was taken; its answer is awaited separately below.
      EXPECT_TRUE(invoke_handler(request)) << i;
    }
    log.wait_for(count);
  }  // the run time has joined every task here
  return log.answers();
}

void expect_each_answered_once(const std::vector<Answer>& answers, std::size_t count) {
  // Counting per request catches a double answer that hides a missing one: {2, 0} has the right
  // total for two requests but differs from {1, 1}. An index out of range makes at() throw.
  std::vector<int> per_request(count, 0);
  for (const auto& answer : answers) ++per_request.at(answer.request);
  EXPECT_EQ(per_request, std::vector<int>(count, 1));
}

TEST(CheckPayrollRatesCommand, TenChecksInARowAreTakenAtOnceAndEachAnsweredOnce) {
  FixtureServer server(official_routes());
  const auto answers = check_through_dispatcher(server, 10);
  expect_each_answered_once(answers, 10);
  // Ten checks of three sources each make 30 requests, so no check may reuse the pages of another.
  EXPECT_EQ(server.requests().size(), 30u);

  // Takes UTC written as +00:00, not as Z, with either no fraction of a second or one of exactly
  // 3, 6 or 9 digits.
  const std::regex rfc3339(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(\.\d{3}|\.\d{6}|\.\d{9})?\+00:00)");
  for (const auto& answer : answers) {
    ASSERT_TRUE(answer.ok) << answer.payload;
    EXPECT_EQ(answer.payload.find_first_of(" \n"), std::string::npos) << "compact JSON";
    // ordered_json keeps the members in the order of the text, which the comparison below needs;
    // plain json would sort them by key.
    const auto result = nlohmann::ordered_json::parse(answer.payload);
    std::vector<std::string> members;
    for (const auto& [key, value] : result.items()) members.push_back(key);
    EXPECT_EQ(members, (std::vector<std::string>{"rates", "effective_date", "checked_at", "sources_checked"}));
    EXPECT_EQ(result["rates"].size(), 16u);
    for (const auto& [key, value] : result["rates"].items()) EXPECT_TRUE(value.is_number()) << key;
    EXPECT_EQ(result["rates"]["sme_non_agri"], 262680);
    EXPECT_EQ(result["rates"]["irsa_limit_10"], 550000);
    EXPECT_EQ(result["effective_date"], "2026-03-01");
    EXPECT_TRUE(result["sources_checked"].is_number_unsigned());
    EXPECT_EQ(result["sources_checked"], 3);
    EXPECT_TRUE(std::regex_match(result["checked_at"].get<std::string>(), rfc3339)) << result["checked_at"];
  }
}

TEST(CheckPayrollRatesCommand, FailureIsAnsweredOnceWithTheCheckText) {
  auto routes = official_routes();
  // The other pages stay valid, so the error can be put down to the missing wage alone.
  routes[std::string(rates::kRatesSources[0].path)].body = "<p>Historique</p>";
  FixtureServer server(routes);
  const auto answers = check_through_dispatcher(server, 2);
  expect_each_answered_once(answers, 2);
  for (const auto& answer : answers) {
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.payload, "Le SME non agricole n’a pas été reconnu sur le site CNaPS.");
  }
}

TEST(CheckPayrollRatesCommand, OtherNamesAreLeftToTheShell) {
  FixtureServer server(official_routes());
  TaskRuntime runtime;
  auto app = std::make_shared<testing::FolderApp>(std::filesystem::temp_directory_path(), runtime);
  // A capital letter, a trailing space and a missing last letter: near misses that exact matching
  // has to decline.
  for (const std::string name : {"Check_payroll_rates", "check_payroll_rates ", "check_payroll_rate"}) {
    bool answered = false;
    CommandRequest request{name, nlohmann::json::object(), app, Responder([&](bool, std::string) { answered = true; })};
    EXPECT_FALSE(invoke_handler(request)) << name;
    // A declined request must keep its responder unanswered, or the rejection that follows would
    // be dropped.
    EXPECT_FALSE(request.responder.answered()) << name;
    request.responder.reject("Command " + name + " not found");
    EXPECT_TRUE(answered);
  }
  EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace zanvek
