// Whole runs of the test host process: what the interface's tests rely on, and
// the dispatcher's handling of names and of the exit.
#include <gio/gio.h>

#include <filesystem>
#include <set>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "temp_folder.hpp"

namespace zanvek {
namespace {

// What a finished host process left behind. The status stays -1 when the start failed or a signal
// ended the process, so neither can pass for the expected 0.
struct Run {
  int status = -1;
  std::vector<nlohmann::json> answers;

  // Returns the first answer with this id, or null. The pointer reaches into answers, so it must
  // not outlive the Run.
  const nlohmann::json* answer_to(const nlohmann::json& id) const {
    for (const auto& answer : answers) {
      if (answer["id"] == id) return &answer;
    }
    return nullptr;
  }
};

// Starts the host on `data_dir`, writes `input`, closes it and collects the
// answers and the exit status.
Run run_host(const std::filesystem::path& data_dir, const std::string& input) {
  GError* error = nullptr;
  // Only stdin and stdout are piped; stderr is inherited, so the host's diagnostics appear in the
  // test output. The final nullptr ends the variadic argument list.
  GSubprocess* process = g_subprocess_new(static_cast<GSubprocessFlags>(G_SUBPROCESS_FLAGS_STDIN_PIPE |
                                                                        G_SUBPROCESS_FLAGS_STDOUT_PIPE),
                                          &error, ZANVEK_TEST_HOST, "--data-dir", data_dir.c_str(), nullptr);
  if (!process) {
    ADD_FAILURE() << error->message;
    g_error_free(error);
    return {};
  }
  char* out = nullptr;
  // Writes the input and reads stdout side by side, so a full pipe cannot block both processes. It
  // also closes stdin, which is how the host learns that the input has ended.
  if (!g_subprocess_communicate_utf8(process, input.c_str(), nullptr, &out, nullptr, &error)) {
    ADD_FAILURE() << error->message;
    g_error_free(error);
  }
  // GLib allows the exit queries below only once the process has been waited for.
  g_subprocess_wait(process, nullptr, nullptr);
  Run run;
  // An exit status exists only after a normal exit, hence the test before it is read.
  run.status = g_subprocess_get_if_exited(process) ? g_subprocess_get_exit_status(process) : -1;
  g_object_unref(process);
  // The stream copies the text, so the buffer can be freed before the lines are read. A null
  // buffer becomes empty text and gives no answers.
  std::istringstream lines(out ? out : "");
  g_free(out);
  // parse() throws on a line that is not JSON, so stray text on the host's stdout fails the test.
  for (std::string line; std::getline(lines, line);) run.answers.push_back(nlohmann::json::parse(line));
  return run;
}

// dump() without an indent puts each message on a single line and escapes newlines inside strings,
// which the line-based input needs.
std::string lines(std::initializer_list<nlohmann::json> messages) {
  std::string text;
  for (const auto& message : messages) text += message.dump() + "\n";
  return text;
}

// Command names must match exactly: a different case or a trailing space makes another name. The
// last request, an ordinary one, shows that the host still serves after the near misses.
TEST(TestHost, NamesDifferingFromACommandAreNotFoundAndDoNotEndTheProcess) {
  testing::TempFolder data;
  const auto run = run_host(data.path(), lines({
                                             {{"id", 1}, {"command", "Force_exit_app"}, {"arguments", {}}},
                                             {{"id", 2}, {"command", "force_exit_app "}, {"arguments", {}}},
                                             {{"id", 3}, {"command", "FORCE_EXIT_APP"}, {"arguments", {}}},
                                             {{"id", 4}, {"command", "sql|load"}, {"arguments", {{"db", "sqlite:a.db"}}}},
                                         }));
  EXPECT_EQ(run.status, 0);
  ASSERT_EQ(run.answers.size(), 4u);
  EXPECT_EQ(run.answer_to(1)->at("error"), "Command Force_exit_app not found");
  // The two spaces are intended: the first belongs to the name, which is echoed untrimmed.
  EXPECT_EQ(run.answer_to(2)->at("error"), "Command force_exit_app  not found");
  EXPECT_EQ(run.answer_to(3)->at("error"), "Command FORCE_EXIT_APP not found");
  EXPECT_EQ(run.answer_to(4)->at("result"), "sqlite:a.db");
}

// The exit request carries arguments it has no use for: code 7 must not become the exit status,
// and the call must still succeed. The database loaded before it means that the exit comes after
// SQL has been used.
TEST(TestHost, ForceExitAppAnswersNullAndEndsTheProcessWithStatusZero) {
  testing::TempFolder data;
  const auto run = run_host(data.path(),
                            lines({
                                {{"id", 1}, {"command", "sql|load"}, {"arguments", {{"db", "sqlite:zanvek.db"}}}},
                                {{"id", 2}, {"command", "force_exit_app"}, {"arguments", {{"code", 7}, {"x", {1, 2}}}}},
                                {{"id", 3}, {"command", "fs|write_file"},
                                 {"arguments", {{"path", (data.path() / "after-exit.txt").string()}, {"data", "eA=="}}}},
                            }) + "{\"id\":4,\"command\":\"force_exit_app\"}\n" +
                                "this line is never read\n");
  EXPECT_EQ(run.status, 0);
  // Asserted, not just expected, because the next line dereferences the pointer.
  ASSERT_NE(run.answer_to(2), nullptr);
  // at() throws if the key is missing, so this requires a result that is present and null.
  EXPECT_TRUE(run.answer_to(2)->at("result").is_null());
  // HostLoop hands out a posted exit ahead of queued lines, so the write request after it must
  // leave neither an answer nor a file.
  EXPECT_EQ(run.answer_to(3), nullptr);
  EXPECT_FALSE(std::filesystem::exists(data.path() / "after-exit.txt"));
}

TEST(TestHost, BadLinesAreAnsweredAndTheHostStaysUp) {
  testing::TempFolder data;
  // The empty third line must go unanswered; an error for it would be an extra entry in the
  // comparison below.
  const auto run = run_host(data.path(), std::string("pas du JSON\n") + "[1,2]\n" + "\n" +
                                             lines({
                                                 {{"command", "sql|load"}},
                                                 {{"id", "a"}},
                                                 {{"id", "b"}, {"command", 5}},
                                                 {{"id", "c"}, {"command", "sql|load"}, {"origin", 3}},
                                                 {{"script", "save"}, {"value", 3}},
                                                 {{"script", "rename"}},
                                                 {{"id", "d"}, {"command", "sql|load"}, {"arguments", "sqlite:x.db"}},
                                                 {{"id", "e"}, {"command", "event|listen"},
                                                  {"arguments", {{"event", "close-requested"}, {"target", "main"}}}},
                                             }));
  EXPECT_EQ(run.status, 0);
  // Answers may come from different threads, so their order is not fixed. A multiset ignores the
  // order and still counts duplicates.
  std::multiset<std::string> errors;
  for (const auto& answer : run.answers) {
    // dump() keeps the quotes of a text id and prints null for a line without a usable one, so the
    // two cannot be confused.
    if (answer.contains("error")) errors.insert(answer["id"].dump() + " " + answer["error"].get<std::string>());
  }
  EXPECT_EQ(errors, (std::multiset<std::string>{
                        "null the line is not JSON",
                        "null the line is not a JSON object",
                        "null the request lacks the field \"id\"",
                        "\"a\" the request lacks the text field \"command\"",
                        "\"b\" the request lacks the text field \"command\"",
                        "\"c\" field \"origin\" must be a string",
                        "null script save expects a path or null as value",
                        "null unknown script \"rename\": expected \"save\", \"message\" or \"open\"",
                        "\"d\" invalid args `db` for command `sql|load`: command sql|load missing required key db",
                    }));
  // The valid request at the end of the input shows that the bad lines before it did not stop the
  // host.
  ASSERT_NE(run.answer_to("e"), nullptr);
  EXPECT_TRUE(run.answer_to("e")->at("result").is_number());
}

// The input closes right after the last request, while calls may still be running. Fifty answers
// and status 0 show that the count of calls in flight held back the exit.
TEST(TestHost, EndOfInputWaitsForEveryAnswer) {
  testing::TempFolder data;
  std::string input;
  for (int id = 1; id <= 50; ++id) {
    // Each request asks about the temporary folder itself, which exists for the whole test, so
    // true is the one right result.
    input += nlohmann::json({{"id", id}, {"command", "fs|exists"}, {"arguments", {{"path", data.path().string()}}}})
                 .dump() +
             "\n";
  }
  const auto run = run_host(data.path(), input);
  EXPECT_EQ(run.status, 0);
  // A lost answer shows up here as a smaller count.
  ASSERT_EQ(run.answers.size(), 50u);
  for (const auto& answer : run.answers) EXPECT_EQ(answer["result"], true);
}

}  // namespace
}  // namespace zanvek
