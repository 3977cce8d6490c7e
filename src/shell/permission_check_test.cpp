/*
 * Sends commands through a ShellRig and tells a refused call from a permitted one by the text of
 * the shell's refusal. The table pairs commands with calling pages; the tests after it check that
 * refused calls have no side effects and that names without a handler are answered as not found.
 */
#include <cctype>
#include <filesystem>

#include <gtest/gtest.h>

#include "shell_rig.hpp"

namespace zanvek {
namespace {

using testing::own_page;
using testing::ShellRig;

// Window and web view get the same label because a grant matches on either one; with different
// labels a case could pass through the label it wasn't meant to test.
CallOrigin page(std::string origin, std::string window) {
  return CallOrigin{.origin = std::move(origin), .window_label = window, .webview_label = window};
}

struct CallCase {
  const char* command;
  CallOrigin caller;
  // Concerns the check alone, not the success of the call: even "no_such_command" counts as
  // permitted from the own page.
  bool permitted;
};

void PrintTo(const CallCase& call, std::ostream* out) {
  *out << call.command << " from " << call.caller.origin << " window " << call.caller.window_label;
}

class PermissionCheck : public ::testing::TestWithParam<CallCase> {};

// A permitted call reaches its service or command, which answers in its own
// way; a refused one gets the shell's refusal and nothing else.
TEST_P(PermissionCheck, LetsThroughOnlyWhatTheSetGrants) {
  // A new rig for each case keeps one call's effects, such as an exit request, out of the next.
  ShellRig rig;
  const auto& [command, caller, permitted] = GetParam();
  // The arguments are empty, so a permitted call may well fail later on. "dialog|message", for
  // example, is rejected for its missing `message`, and that text still differs from the refusal.
  const auto answer = rig.call(command, nlohmann::json::object(), caller);
  const std::string refusal = std::string("Command ") + command + " not allowed by ACL";
  if (permitted) {
    EXPECT_NE(answer.text, refusal);
  } else {
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.text, refusal);
  }
}

// Uses the window name that holds the grants, so the origin is the one thing that can cause a
// refusal.
const CallOrigin kOtherOrigin = page("https://ailleurs.example", "main");

INSTANTIATE_TEST_SUITE_P(
    Table, PermissionCheck,
    ::testing::Values(
        // Granted operations, from the own origin and window "main".
        CallCase{"event|listen", own_page(), true}, CallCase{"event|unlisten", own_page(), true},
        CallCase{"dialog|message", own_page(), true}, CallCase{"dialog|open", own_page(), true},
        CallCase{"dialog|save", own_page(), true}, CallCase{"fs|exists", own_page(), true},
        CallCase{"fs|mkdir", own_page(), true}, CallCase{"fs|read_dir", own_page(), true},
        CallCase{"fs|read_file", own_page(), true}, CallCase{"fs|read_text_file", own_page(), true},
        CallCase{"fs|read_text_file_lines", own_page(), true}, CallCase{"fs|write_file", own_page(), true},
        CallCase{"sql|load", own_page(), true}, CallCase{"sql|execute", own_page(), true},
        CallCase{"sql|select", own_page(), true}, CallCase{"sql|close", own_page(), true},
        // The application's own commands pass unchecked from the own origin.
        CallCase{"force_exit_app", own_page(), true}, CallCase{"execute_sqlite_transaction", own_page(), true},
        CallCase{"check_payroll_rates", own_page(), true}, CallCase{"no_such_command", own_page(), true},
        // Operations without a grant.
        CallCase{"window|destroy", own_page(), false}, CallCase{"window|close", own_page(), false},
        CallCase{"window|set_size", own_page(), false}, CallCase{"webview|create_webview", own_page(), false},
        CallCase{"fs|remove", own_page(), false}, CallCase{"fs|rename", own_page(), false},
        CallCase{"fs|write_text_file", own_page(), false}, CallCase{"fs|stat", own_page(), false},
        CallCase{"sql|", own_page(), false}, CallCase{"|load", own_page(), false},
        CallCase{"SQL|load", own_page(), false},
        // Another window of the own origin.
        CallCase{"sql|load", page(std::string(kAppOrigin), "autre"), false},
        CallCase{"dialog|save", page(std::string(kAppOrigin), "main2"), false},
        CallCase{"event|listen", page(std::string(kAppOrigin), ""), false},
        // Another origin: everything, the application's own commands included.
        CallCase{"sql|load", kOtherOrigin, false}, CallCase{"dialog|message", kOtherOrigin, false},
        CallCase{"force_exit_app", kOtherOrigin, false},
        CallCase{"execute_sqlite_transaction", kOtherOrigin, false},
        CallCase{"check_payroll_rates", kOtherOrigin, false}, CallCase{"no_such_command", kOtherOrigin, false},
        CallCase{"force_exit_app", page("http://localhost:1420", "main"), false},
        CallCase{"force_exit_app", page("zanvek://localhost.ailleurs.example", "main"), false},
        CallCase{"sql|load", page("", "main"), false}),
    [](const ::testing::TestParamInfo<CallCase>& info) {
      // The index keeps names unique when cases differ just in characters that are replaced below.
      std::string name = std::to_string(info.index) + "_" + info.param.command + "_" + info.param.caller.window_label +
                         "_" + info.param.caller.origin;
      // GoogleTest accepts letters, digits and underscores here, so "event|listen" becomes
      // "event_listen". The cast matters because isalnum is undefined for negative char values.
      for (auto& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

TEST(PermissionCheck, RefusedCallsRunNothing) {
  ShellRig rig;
  const auto target = rig.root() / "refused.txt";
  // The folder has to exist, or the file could be missing for that reason and not because the call
  // was refused.
  std::filesystem::create_directories(rig.root());

  const auto write = rig.call("fs|write_file", {{"path", target.string()}, {"data", "eA=="}}, kOtherOrigin);
  EXPECT_EQ(write.text, "Command fs|write_file not allowed by ACL");
  EXPECT_FALSE(std::filesystem::exists(target));

  const auto exit = rig.call("force_exit_app", nlohmann::json::object(), kOtherOrigin);
  EXPECT_EQ(exit.text, "Command force_exit_app not allowed by ACL");
  // The rig's application still reports -1, the value seen while no exit has been requested; a
  // force_exit_app that runs sets it to 0, as the next test shows.
  EXPECT_EQ(rig.app().exit_code(), -1);
}

TEST(CommandRouting, NamesNobodyHandlesAreNotFound) {
  ShellRig rig;
  // These names have no separator, so from the own page they pass the permission check and it is
  // the routing that turns them down. Differences in case, a space at either end or a shortened
  // name must not reach force_exit_app.
  for (const char* command : {"Force_exit_app", "force_exit_app ", "FORCE_EXIT_APP", "force_exit", " force_exit_app"}) {
    const auto answer = rig.call(command, nlohmann::json::object());
    EXPECT_EQ(answer.text, std::string("Command ") + command + " not found");
  }
  EXPECT_EQ(rig.app().exit_code(), -1);

  // Arguments don't influence this command: a code of 3 is passed, yet the application exits with
  // 0.
  const auto exit = rig.call("force_exit_app", {{"code", 3}, {"why", "ignored"}});
  EXPECT_TRUE(exit.ok);
  EXPECT_TRUE(exit.value().is_null());
  EXPECT_EQ(rig.app().exit_code(), 0);
}

}  // namespace
}  // namespace zanvek
