/*
 * Runs read_backup over JSON texts held in memory. The tests build a text, mostly through file(),
 * read it, and compare plain strings made from the outcome: the refusal less its common ending,
 * the orphan counts, or the rows handed to the sink. The French texts are compared to the letter,
 * so a change of wording in the reader must be made here too.
 */
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "backup_reader.hpp"

namespace zanvek {
namespace {

// Keeps each row as one line of text: the table's name, then column=value in the order the members
// came. Values are dumped as JSON, so a text keeps its quotes and cannot pass for a number: id=7,
// but role="manager".
struct Recorder final : BackupRowSink {
  std::vector<std::string> rows;
  void row(const BackupTable& table, const BackupRow& row) override {
    std::string text(table.name);
    for (const auto& [column, value] : row) {
      text += " " + std::string(table.known_columns[column]) + "=" +
              std::visit([](const auto& held) { return nlohmann::json(held).dump(); }, value);
    }
    rows.push_back(text);
  }
};

// Without a sink the file is checked and counted only, as check_backup_file reads it.
Outcome<BackupSummary> read_text(const std::string& text, BackupRowSink* sink = nullptr) {
  std::istringstream in(text);
  return read_backup(in, sink);
}

// Starts with a space because it follows the full stop that ends the reason.
const std::string kAnotherBackup = " Choisissez une autre sauvegarde : ce fichier ne peut pas être restauré.";

// The reason the file is refused, less the way on that every refusal gives.
std::string reason(const std::string& text) {
  const auto outcome = read_text(text);
  const auto* failure = std::get_if<Failure>(&outcome);
  if (!failure) return "accepted";
  const auto& refusal = failure->text;
  // The full stop is looked for and cut off along with the ending, so the cases name the bare
  // reason. A refusal without the ending gives a text no case expects.
  if (!refusal.ends_with("." + kAnotherBackup)) return "without the way on: " + refusal;
  return refusal.substr(0, refusal.size() - kAnotherBackup.size() - 1);
}

// By table, the lines whose parent the file lacks.
std::string orphans(const std::string& text) {
  const auto outcome = read_text(text);
  // A refused file gives its reason here, which matches no expected count, so the failing case
  // shows why.
  if (const auto* failure = std::get_if<Failure>(&outcome)) return failure->text;
  std::string found;
  for (const auto& [table, lines] : std::get<BackupSummary>(outcome).orphans) {
    found += (found.empty() ? "" : ", ") + std::string(table) + " " + std::to_string(lines);
  }
  return found.empty() ? "none" : found;
}

// The text of `tables` goes in as it stands, so a case can close the object early and add a second
// `tables` member after it.
std::string file(const std::string& tables) { return R"({"app":"ZANVEK_OFFLINE","version":7,"tables":)" + tables + "}"; }

TEST(BackupReader, RefusesEveryFaultWithItsReason) {
  // Bytes count from 1, and a text cut short is faulted one past its end: the seven bytes of
  // {"app": give octet 8. In the last case the file takes 66 bytes, the space is the 67th and the
  // x the 68th. A null or 0 is refused for `tables` itself, though it passes for a single table.
  const std::pair<std::string, std::string> cases[] = {
      {"", "le fichier n’est pas un JSON valide (octet 1)"},
      {"{\"app\":", "le fichier n’est pas un JSON valide (octet 8)"},
      {"null", "Fichier incompatible"},
      {"[]", "Fichier incompatible"},
      {R"({"app":"AUTRE","tables":{}})", "Fichier incompatible"},
      {R"({"tables":{}})", "Fichier incompatible"},
      {R"({"app":"ZANVEK_OFFLINE"})", "Fichier incompatible"},
      {file("null"), "Fichier incompatible"},
      {file("0"), "Fichier incompatible"},
      {file("[]"), "Fichier incompatible"},
      {file("true"), "Fichier incompatible"},
      {file(R"({"sales":{}})"), "la table sales du fichier n’est pas une liste"},
      {file(R"({"sales":5})"), "la table sales du fichier n’est pas une liste"},
      {file(R"({"sales":[1]})"), "une ligne de la table sales n’est pas un objet"},
      {file(R"({"sales":[[]]})"), "une ligne de la table sales n’est pas un objet"},
      {file(R"({"sales":[{}]})"), "une ligne de la table sales ne nomme aucune colonne connue"},
      {file(R"({"sales":[{"inconnue":1,"autre":{"a":[1]}}]})"), "une ligne de la table sales ne nomme aucune colonne connue"},
      {file(R"({"sales":[{"id":1,"notes":{"a":1}}]})"),
       "la colonne notes d’une ligne de la table sales ne tient pas une valeur simple (texte, nombre, booléen ou null)"},
      {file(R"({"sales":[{"id":1,"notes":[1]}]})"),
       "la colonne notes d’une ligne de la table sales ne tient pas une valeur simple (texte, nombre, booléen ou null)"},
      {file(R"({"sales":[],"sales":[]})"), "la table sales figure deux fois dans le fichier"},
      {file(R"({"sales":[{"id":1}]}, "tables":{})"), "Fichier incompatible"},
      // A fault after the tables is still found before anything is asked.
      {file(R"({"sales":[{"id":1}]})") + " x", "le fichier n’est pas un JSON valide (octet 68)"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(reason(text), expected) << text;
}

// What the database would refuse only once the rows are in is found by the
// check too, before any question, whatever the order of the tables.
TEST(BackupReader, RefusesRepeatedIds) {
  // Ids are compared by value, not by JSON type: 4, "4" and 4.0 are one id. In the last case both
  // lines also lack their sale, and the repeated id still refuses the file.
  const std::pair<std::string, std::string> cases[] = {
      {R"({"categories":[{"id":1,"name":"A"},{"id":1,"name":"B"}]})", "l’id 1 figure deux fois dans la table categories"},
      {R"({"sales":[{"id":4},{"id":"4"}]})", "l’id 4 figure deux fois dans la table sales"},
      {R"({"sales":[{"id":4},{"id":4.0}]})", "l’id 4 figure deux fois dans la table sales"},
      {R"({"settings":[{"key":"nom","value":"a"},{"key":"nom","value":"b"}]})",
       "la clé nom figure deux fois dans la table settings"},
      {R"({"sale_items":[{"id":7,"sale_id":99},{"id":7,"sale_id":99}]})", "l’id 7 figure deux fois dans la table sale_items"},
  };
  for (const auto& [tables, expected] : cases) EXPECT_EQ(reason(file(tables)), expected) << tables;
}

// Lines whose parent is gone, as a database of an older shape keeps them, are
// accepted and counted by table, in the file's order of tables.
TEST(BackupReader, CountsTheLinesWhoseParentIsMissing) {
  // Lines are counted, not distinct parents: with sale 1 present, the lines naming 2, 2 and 3 make
  // three. Parents may stand after their lines, as customers does, so the count has to wait for
  // the end of the file. payslip_items stands first in its text yet is told last: the order
  // expected is not that of the text.
  const std::pair<std::string, std::string> cases[] = {
      {R"({"sale_items":[{"id":7,"sale_id":99}]})", "sale_items 1"},
      {R"({"sales":[{"id":1}],"sale_items":[{"sale_id":1},{"sale_id":2},{"sale_id":2},{"sale_id":1},{"sale_id":3}]})",
       "sale_items 3"},
      {R"({"purchase_items":[{"id":3,"purchase_id":5}],"credit_payments":[{"id":2,"sale_id":8}]})",
       "purchase_items 1, credit_payments 1"},
      {R"({"customer_debts":[{"id":1,"customer_id":1},{"id":3,"customer_id":4}],"debt_payments":[{"id":2,"debt_id":6}],)"
       R"("customers":[{"id":1}]})",
       "customer_debts 1, debt_payments 1"},
      {R"({"payslip_items":[{"id":9,"payslip_id":"3"}],"stock_count_items":[{"id":1,"count_id":2},{"id":2,"count_id":2}]})",
       "stock_count_items 2, payslip_items 1"},
      {R"({"employees":[{"id":1}],"payslips":[{"id":1,"employee_id":2}],"duty_schedules":[{"id":1,"employee_id":3}]})",
       "payslips 1, duty_schedules 1"},
      // Lines before their parents, a line without parent, ids the database gives.
      {R"({"sale_items":[{"id":1,"sale_id":2}],"credit_payments":[{"sale_id":2}],"sales":[{"id":2}]})", "none"},
      {R"({"duty_schedules":[{"id":1,"employee_id":null}],"categories":[{"name":"A"},{"name":"B"}]})", "none"},
      {R"({"sales":[{"id":1}],"purchases":[{"id":1}],"stock_counts":[{"id":1}],"stock_count_items":[{"count_id":1}]})",
       "none"},
  };
  for (const auto& [tables, expected] : cases) EXPECT_EQ(orphans(file(tables)), expected) << tables;
}

TEST(BackupReader, AcceptsWhatThePageAccepted) {
  // `app` and `tables` may come in either order, and null, false or 0 stands for a table without
  // rows. Unknown tables and members may hold nested values, which a known column may not.
  const std::string accepted[] = {
      file("{}"),
      "\xEF\xBB\xBF" + file("{}"),
      R"({"tables":{"settings":[{"key":"a","value":"b"}]},"app":"ZANVEK_OFFLINE"})",
      file(R"({"sales":null,"customers":false,"products":0,"suppliers":"","inconnue":{"x":[{}]}})"),
      file(R"({"sales":[{"id":1,"futur":{"a":[1]},"notes":true}]})"),
      R"({"app":"ZANVEK_OFFLINE","extra":[{"a":1}],"tables":{}})",
  };
  for (const auto& text : accepted) EXPECT_EQ(reason(text), "accepted") << text;
}

TEST(BackupReader, HandsOnKnownColumnsOfKnownTablesWithTheirLastValue) {
  Recorder recorder;
  const auto outcome = read_text(
      file(R"({"settings":[{"key":"a","x":1,"value":"b","key":"c"}],"inconnue":[{"id":1}],)"
           R"("user_accounts":[{"id":7,"role":"manager"}],"expenses":[{"amount":1.5},{"amount":-0.0}]})"),
      &recorder);
  ASSERT_TRUE(std::holds_alternative<BackupSummary>(outcome));
  // One setting, one account and two expenses make four; the row of the unknown table is not
  // counted.
  EXPECT_EQ(std::get<BackupSummary>(outcome).rows, 4u);
  EXPECT_TRUE(std::get<BackupSummary>(outcome).replaces_accounts);
  // `key` comes twice in its row: it keeps its first place and takes its last value, c. The
  // negative zero keeps its sign.
  EXPECT_EQ(recorder.rows, (std::vector<std::string>{"settings key=\"c\" value=\"b\"",
                                                     "user_accounts id=7 role=\"manager\"", "expenses amount=1.5",
                                                     "expenses amount=-0.0"}));
}

TEST(BackupReader, ReadsAcrossSlicesAndTellsTheBytesRead) {
  // Three rows of this size make a text of about nine megabytes. The byte counts told are running
  // totals, so the last must equal the size of the whole text.
  const std::string notes(3'000'000, 'x');
  std::string rows;
  for (int i = 0; i < 3; ++i) rows += std::string(i ? "," : "") + R"({"id":)" + std::to_string(i) + R"(,"notes":")" + notes + "\"}";
  const auto text = file(R"({"expenses":[)" + rows + "]}");
  Recorder recorder;
  std::vector<std::uint64_t> told;
  std::istringstream in(text);
  const auto outcome = read_backup(in, &recorder, [&](std::uint64_t bytes) { told.push_back(bytes); });
  ASSERT_TRUE(std::holds_alternative<BackupSummary>(outcome));
  EXPECT_EQ(std::get<BackupSummary>(outcome).rows, 3u);
  ASSERT_EQ(recorder.rows.size(), 3u);
  // Compared whole, so that a byte lost or doubled between two slices would show.
  EXPECT_EQ(recorder.rows[2], "expenses id=2 notes=\"" + notes + "\"");
  ASSERT_FALSE(told.empty());
  EXPECT_EQ(told.back(), text.size());
}

TEST(BackupReader, AccountsAreReplacedOnlyByAtLeastOneRow) {
  // The last three are no lists: an object refuses the file when it stands for sales, but is
  // passed over for accounts. The flag must stay false for all six, since it says that the file's
  // accounts replace the current ones.
  for (const std::string entry : {"[]", "null", "0", "\"aucun\"", "{\"id\":1}", "true"}) {
    const auto outcome = read_text(file(R"({"user_accounts":)" + entry + "}"));
    ASSERT_TRUE(std::holds_alternative<BackupSummary>(outcome)) << entry;
    EXPECT_FALSE(std::get<BackupSummary>(outcome).replaces_accounts) << entry;
  }
}

}  // namespace
}  // namespace zanvek
