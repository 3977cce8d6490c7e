/*
 * Sends dialog and event commands through a ShellRig whose dialog answers are scripted, and
 * compares the results and error texts exactly. Each test builds its own rig and scripts its
 * answers before the calls that use them up. One test goes on into the file-system service, to
 * show that a picked path becomes writable.
 */
#include <gtest/gtest.h>

#include "shell_rig.hpp"

namespace zanvek {
namespace {

TEST(DialogService, MessageBoxAnswersTrueOnlyForOk) {
  testing::ShellRig rig;
  const nlohmann::json question = {{"message", "Continuer ?"}, {"title", "MESSAGE IMPORTANT"}, {"kind", "warning"},
                                   {"buttons", "ok_cancel"}};
  // Answers are used up in the order they are scripted: the first call takes true, the second
  // takes false and the third finds none left.
  rig.dialogs().script_message(true);
  rig.dialogs().script_message(false);
  EXPECT_EQ(rig.call("dialog|message", question).value(), true);
  EXPECT_EQ(rig.call("dialog|message", question).value(), false);
  EXPECT_EQ(rig.call("dialog|message", question).value(), false);  // nothing scripted: Cancel
}

TEST(DialogService, RejectsArgumentsOfTheWrongShape) {
  testing::ShellRig rig;
  // Each row spoils one argument, and the expected text must name that argument and the command.
  // In the `filters` row the extensions are one string where a list is needed.
  const struct {
    const char* command;
    nlohmann::json args;
    const char* text;
  } cases[] = {
      {"dialog|message", {{"title", "x"}}, "invalid args `message` for command `dialog|message`: command "
                                           "dialog|message missing required key message"},
      {"dialog|message", {{"message", "x"}, {"kind", "question"}}, "invalid args `kind` for command `dialog|message`: "
                                                                   "expected \"info\", \"warning\" or \"error\", got "
                                                                   "\"question\""},
      {"dialog|message", {{"message", "x"}, {"buttons", "yes_no"}}, "invalid args `buttons` for command "
                                                                    "`dialog|message`: expected \"ok\" or "
                                                                    "\"ok_cancel\", got \"yes_no\""},
      {"dialog|save", {{"filters", {{{"name", "PDF"}, {"extensions", "pdf"}}}}}, "invalid args `filters` for command "
                                                                                 "`dialog|save`: expected a list of "
                                                                                 "{name, extensions}"},
      {"dialog|open", {{"multiple", 1}}, "invalid args `multiple` for command `dialog|open`: invalid type: number, "
                                         "expected a boolean"},
  };
  for (const auto& [command, args, text] : cases) EXPECT_EQ(rig.call(command, args).text, text) << command;
}

TEST(DialogService, OpenDialogPicksJoinTheAllowList) {
  testing::ShellRig rig;
  // The file lies beside the rig's root, not in it, so the write below depends on the pick and not
  // on an application folder.
  const auto picked = (rig.root().parent_path() / "import.csv").string();
  rig.dialogs().script_open({picked});
  EXPECT_EQ(rig.call("dialog|open", {{"title", "Importer"}, {"filters", {{{"name", "CSV"}, {"extensions", {"csv"}}}}}})
                .value(),
            nlohmann::json({picked}));
  EXPECT_TRUE(rig.call("fs|write_file", {{"path", picked}, {"data", "YQ=="}}).ok);
  // With no answer scripted, the open dialog gives an empty list, where a cancelled save dialog
  // gives null.
  EXPECT_EQ(rig.call("dialog|open", {{"title", "Importer"}}).value(), nlohmann::json::array());
}

TEST(EventService, ListensAndStopsListening) {
  testing::ShellRig rig;
  const auto id = rig.call("event|listen", {{"event", "close-requested"}, {"target", "main"}});
  ASSERT_TRUE(id.ok);
  EXPECT_TRUE(id.value().is_number_unsigned());
  EXPECT_TRUE(rig.call("event|unlisten", {{"id", id.value()}}).value().is_null());
  // An empty name is text and passes the type check, so it has a message of its own; the text id
  // below fails on its type.
  EXPECT_EQ(rig.call("event|listen", {{"event", ""}, {"target", "main"}}).text,
            "invalid args `event` for command `event|listen`: empty event name");
  EXPECT_EQ(rig.call("event|unlisten", {{"id", "un"}}).text,
            "invalid args `id` for command `event|unlisten`: invalid type: string, expected a non-negative integer");
}

}  // namespace
}  // namespace zanvek
