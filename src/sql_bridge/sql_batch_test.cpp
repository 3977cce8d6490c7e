/*
 * Runs whole batches against real database files and compares each outcome, rendered as one
 * string, with an expected text. Statement lists are written as JSON, decoded by
 * statements_argument, passed to run_sql_batch and answered as serialized results or as "error: "
 * plus the failure text. The fixture keeps a second connection to the same file; it creates the
 * schema before the batch and reads the tables afterwards, so the checks see what was really
 * committed. The SqlBatchOpening tests do without the fixture because they need the folder, the
 * file or the tables to be absent or unusable.
 */
#include "sql_batch.hpp"

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exec_results_json.hpp"
#include "sql_statement_runner.hpp"
#include "statements_argument.hpp"
#include "temp_folder.hpp"
#include "testing/database_probe.hpp"

namespace zanvek {
namespace {

using testing::DatabaseProbe;

// Both ids are given, so the next item inserted without one gets id 3, a number the tests rely on.
// SQLite enforces REFERENCES only on a connection that has foreign_keys on, so the foreign key
// cases also show that the batch's own connection has it on.
constexpr const char* kSchema = R"~(
  PRAGMA journal_mode = WAL;
  CREATE TABLE items (id INTEGER PRIMARY KEY, code TEXT UNIQUE, name TEXT, stock INTEGER NOT NULL DEFAULT 0);
  CREATE TABLE notes (id INTEGER PRIMARY KEY, item_id INTEGER NOT NULL REFERENCES items(id), body TEXT);
  INSERT INTO items (id, code, name, stock) VALUES (1, 'A', 'Amoxicilline', 10), (2, 'B', 'Bétadine', 3);
)~";

std::vector<SqlStatement> statements_from(const std::string& list) {
  const auto decoded = statements_argument("execute_sqlite_transaction", "statements",
                                           CommandArgs{nlohmann::json{{"statements", nlohmann::json::parse(list)}}});
  // A list that does not decode is a mistake in the test itself, so it throws and ends the test
  // instead of passing for a batch failure.
  if (const auto* fault = std::get_if<Failure>(&decoded)) throw std::runtime_error(fault->text);
  return std::get<std::vector<SqlStatement>>(decoded);
}

// "[...]" for the results, "error: ..." for a failure.
std::string answer_of(const Outcome<std::vector<ExecResult>>& outcome) {
  if (const auto* fault = std::get_if<Failure>(&outcome)) return "error: " + fault->text;
  return serialize_exec_results(std::get<std::vector<ExecResult>>(outcome));
}

class SqlBatch : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(probe().exec(kSchema), ""); }

  // One level below the temporary folder, so it does not exist until probe() creates it.
  std::filesystem::path data_dir() const { return folder_.path() / "data"; }

  // Opens the connection on first use, since SQLite creates a missing file but not a missing
  // folder: create_directories has to come before emplace. Later calls return the same connection.
  DatabaseProbe& probe() {
    if (!probe_) {
      std::filesystem::create_directories(data_dir());
      probe_.emplace(data_dir() / "zanvek.db");
    }
    return *probe_;
  }

  std::string run(const std::string& list) { return answer_of(run_sql_batch(data_dir(), statements_from(list))); }

  // Everything the tables hold, to show that a failed batch left no trace.
  std::string contents() {
    // In SQL, NULL joined to text gives NULL, and group_concat skips NULLs, so without ifnull an
    // item that has no code would vanish from the snapshot. A table with no rows adds nothing:
    // with no notes the string ends in " | ".
    return probe().text("SELECT group_concat(id || ':' || ifnull(code, '') || ':' || name || ':' || stock, ' ') FROM items") +
           " | " + probe().text("SELECT group_concat(id || ':' || item_id || ':' || body, ' ') FROM notes");
  }

  // Declared before probe_, so it is destroyed after it: the connection closes before the folder
  // goes.
  testing::TempFolder folder_;
  std::optional<DatabaseProbe> probe_;
};

// Even with no statement to run, the database is opened, which creates both missing folder levels
// and the file.
TEST(SqlBatchOpening, AnEmptyBatchCreatesTheFolderAndTheFile) {
  const testing::TempFolder folder;
  const auto data_dir = folder.path() / "missing" / "com.zanvek.offline";
  EXPECT_EQ(answer_of(run_sql_batch(data_dir, {})), "[]");
  EXPECT_TRUE(std::filesystem::is_regular_file(data_dir / "zanvek.db"));
}

// Three separate causes: an empty path, a parent that is a plain file, and a folder sitting where
// the database file belongs. Each must keep its own text.
TEST(SqlBatchOpening, ReportsWhyTheDatabaseCouldNotBeOpened) {
  const testing::TempFolder folder;
  std::ofstream(folder.path() / "plain-file") << "x";
  std::filesystem::create_directories(folder.path() / "dir" / "zanvek.db");

  EXPECT_EQ(answer_of(run_sql_batch({}, {})), "error: unknown path");
  EXPECT_EQ(answer_of(run_sql_batch(folder.path() / "plain-file" / "data", {})),
            "error: Not a directory (os error 20)");
  EXPECT_EQ(answer_of(run_sql_batch(folder.path() / "dir", {})),
            "error: unable to open database file: " + (folder.path() / "dir" / "zanvek.db").string());
}

TEST(SqlBatchOpening, AFirstBatchBeforeTheSchemaExistsNamesTheMissingTable) {
  const testing::TempFolder folder;
  const auto statements = statements_from(R"~([{"sql": "INSERT INTO items (name) VALUES ($1)", "params": ["x"]}])~");
  // The text has no " in ... at offset" part, unlike the syntax error further down, because SQLite
  // gives no offset for a missing table.
  EXPECT_EQ(answer_of(run_sql_batch(folder.path(), statements)),
            "error: no such table: items");
  EXPECT_TRUE(std::filesystem::is_regular_file(folder.path() / "zanvek.db"));
}

// Both numbers come from the connection, not from the statement alone. The SELECT matches no row
// and changes nothing, so it repeats the 2 of the UPDATE before it. The ignored duplicate of code
// A reports 0 changes and leaves the row id at 3. The note then stores item 3 through the
// reference to statement 0 and gets row id 1, the first in its own table.
TEST_F(SqlBatch, ReportsEachStatementsChangesAndTheLatestRowId) {
  EXPECT_EQ(run(R"~([
      {"sql": "INSERT INTO items (code, name) VALUES ($1, $2)", "params": ["C", "Cétirizine"]},
      {"sql": "UPDATE items SET stock = stock + $1 WHERE id IN (1, 2)", "params": [5]},
      {"sql": "SELECT id FROM items WHERE id = $1", "params": [99]},
      {"sql": "INSERT OR IGNORE INTO items (code, name) VALUES ($1, $1)", "params": ["A"]},
      {"sql": "INSERT INTO notes (item_id, body) VALUES ($1, $2)", "params": [{"__lastInsertId": 0}, "ref"]}
    ])~"),
            R"~([{"rowsAffected":1,"lastInsertId":3},{"rowsAffected":2,"lastInsertId":3},)~"
            R"~({"rowsAffected":2,"lastInsertId":3},{"rowsAffected":0,"lastInsertId":3},)~"
            R"~({"rowsAffected":1,"lastInsertId":1}])~");
  EXPECT_EQ(contents(), "1:A:Amoxicilline:15 2:B:Bétadine:8 3:C:Cétirizine:0 | 1:3:ref");
}

// SQLite keeps the last row id per connection, and the schema's rows were inserted by the probe,
// so the batch's connection still reports 0. The reference resolves to 0, no item has that id, and
// the second UPDATE changes no row without failing.
TEST_F(SqlBatch, AReferenceToAStatementThatInsertedNothingTakesZero) {
  EXPECT_EQ(run(R"~([
      {"sql": "UPDATE items SET stock = 0 WHERE id = 1"},
      {"sql": "UPDATE items SET name = $1 WHERE id = $2", "params": ["ref", {"__lastInsertId": 0}]}
    ])~"),
            R"~([{"rowsAffected":1,"lastInsertId":0},{"rowsAffected":0,"lastInsertId":0}])~");
}

// The DELETE after the semicolon is dropped without an error: stock becomes 7 and both items
// remain.
TEST_F(SqlBatch, OnlyTheFirstStatementOfATextRuns) {
  EXPECT_EQ(run(R"~([{"sql": "UPDATE items SET stock = $1 WHERE id = 1; DELETE FROM items", "params": [7]}])~"),
            R"~([{"rowsAffected":1,"lastInsertId":0}])~");
  EXPECT_EQ(contents(), "1:A:Amoxicilline:7 2:B:Bétadine:3 | ");
}

// A repeated $1 is one parameter to SQLite, so a single value satisfies the count. The stock of 10
// is below 40, hence one changed row.
TEST_F(SqlBatch, APlaceholderUsedTwiceTakesOneValue) {
  EXPECT_EQ(run(R"~([{"sql": "UPDATE items SET stock = $1 WHERE id = 1 AND stock < $1", "params": [40]}])~"),
            R"~([{"rowsAffected":1,"lastInsertId":0}])~");
}

// The stock of 10 is less than 50, so neither UPDATE matches. Without a minimum nothing is
// checked, and with a minimum of 0 the test 0 < 0 is false.
TEST_F(SqlBatch, AGuardWithNoMinimumOrZeroPasses) {
  EXPECT_EQ(run(R"~([
      {"sql": "UPDATE items SET stock = stock - $1 WHERE id = $2 AND stock >= $1", "params": [50, 1]},
      {"sql": "UPDATE items SET stock = stock - $1 WHERE id = $2 AND stock >= $1", "params": [50, 1],
       "minRowsAffected": 0}
    ])~"),
            R"~([{"rowsAffected":0,"lastInsertId":0},{"rowsAffected":0,"lastInsertId":0}])~");
}

TEST_F(SqlBatch, ACommitThatFailsIsRolledBackWithSqlitesMessage) {
  ASSERT_EQ(probe().exec("CREATE TABLE late_notes (id INTEGER PRIMARY KEY, item_id INTEGER "
                         "REFERENCES items(id) DEFERRABLE INITIALLY DEFERRED)"),
            "");
  // The deferred reference is only checked by COMMIT, after every statement passed.
  EXPECT_EQ(run(R"~([
      {"sql": "UPDATE items SET stock = 0 WHERE id = 1"},
      {"sql": "INSERT INTO late_notes (item_id) VALUES ($1)", "params": [404]}
    ])~"),
            "error: FOREIGN KEY constraint failed");
  // The first statement had succeeded, so a stock of 10 rather than 0 proves that the failed
  // COMMIT undid it too.
  EXPECT_EQ(contents(), "1:A:Amoxicilline:10 2:B:Bétadine:3 | ");
  EXPECT_EQ(probe().text("SELECT count(*) FROM late_notes"), "0");
  // The connection did not keep the write lock: the next batch runs.
  EXPECT_EQ(run(R"~([{"sql": "UPDATE items SET stock = 4 WHERE id = 2"}])~"), R"~([{"rowsAffected":1,"lastInsertId":0}])~");
}

// Ends with SQLite's own message for a statement refused by authorization, after the explanation
// meant for the reader.
constexpr const char* kTransactionRefused =
    "Instruction BEGIN, COMMIT ou ROLLBACK refusée : un lot de requêtes ne peut ni ouvrir, ni valider, ni annuler de "
    "transaction ; il est tout entier une seule transaction. (not authorized)";

// The list holds the failing statement without brackets, because the test places it between other
// statements; the error leaves out the "error: " that answer_of adds.
struct FailedBatch {
  std::string name;
  std::string list;
  std::string error;
};

// Every failing batch below first changes the tables, then fails: none of it may remain.
TEST_F(SqlBatch, AFailureRollsBackTheWholeBatchAndSaysWhy) {
  // Takes positions 0 and 1 of each batch, which puts the failing statement at position 2. The
  // trailing comma lets that statement be appended directly.
  const std::string before = R"~({"sql": "INSERT INTO items (code, name) VALUES ('N', 'Nouveau')"},
      {"sql": "UPDATE items SET stock = 0 WHERE id = 1"},)~";
  // Several numbers depend on the two statements above. The new item makes three rows, so a
  // minimum of 4 is the lowest that an UPDATE of the whole table misses. A reference to 2 points
  // at the failing statement itself, which has no result yet. In the misspelt text, 25 characters
  // precede VALUSE. The RETURNING case has already inserted its row when it is refused, so only
  // the rollback removes it.
  const std::vector<FailedBatch> failures = {
      {"guard not met",
       R"~({"sql": "UPDATE items SET stock = stock - $1 WHERE id = $2 AND stock >= $1", "params": [4, 2],
           "minRowsAffected": 1})~",
       std::string(kDataChangedText)},
      {"minimum above the changes",
       R"~({"sql": "UPDATE items SET stock = 1", "minRowsAffected": 4})~", std::string(kDataChangedText)},
      {"misspelt keyword", R"~({"sql": "INSERT INTO items (name) VALUSE ($1)", "params": ["x"]})~",
       R"~(near "VALUSE": syntax error in INSERT INTO items (name) VALUSE ($1) at offset 25)~"},
      {"too many values", R"~({"sql": "UPDATE items SET stock = $1 WHERE id = $2", "params": [1, 2, 3, 4, 5]})~",
       "Wrong number of parameters passed to query. Got 5, needed 2"},
      {"too few values", R"~({"sql": "UPDATE items SET stock = $1 WHERE id = $2", "params": [1]})~",
       "Wrong number of parameters passed to query. Got 1, needed 2"},
      {"a row returned", R"~({"sql": "SELECT id FROM items WHERE id = $1", "params": [1]})~",
       "Execute returned results - did you mean to call query?"},
      {"a row returned by RETURNING", R"~({"sql": "INSERT INTO items (name) VALUES ('R') RETURNING id"})~",
       "Execute returned results - did you mean to call query?"},
      {"unique", R"~({"sql": "INSERT INTO items (code, name) VALUES ($1, $2)", "params": ["A", "Doublon"]})~",
       "UNIQUE constraint failed: items.code"},
      {"foreign key", R"~({"sql": "INSERT INTO notes (item_id, body) VALUES ($1, 'x')", "params": [404]})~",
       "FOREIGN KEY constraint failed"},
      {"not null", R"~({"sql": "UPDATE items SET stock = $1", "params": [null]})~",
       "NOT NULL constraint failed: items.stock"},
      {"bad parameter before bad text", R"~({"sql": "NOT SQL AT ALL", "params": [[1]]})~",
       "Type de paramètre SQLite non pris en charge"},
      {"reference to itself", R"~({"sql": "UPDATE items SET stock = $1", "params": [{"__lastInsertId": 2}]})~",
       "Référence de requête invalide : 2"},
      {"integer too large", R"~({"sql": "UPDATE items SET stock = $1", "params": [9223372036854775808]})~",
       "Nombre entier SQLite trop grand"},
      {"empty text", R"~({"sql": " ; -- nothing"})~", "Statement text holds no SQL statement"},
      {"empty text with a value", R"~({"sql": "", "params": [1]})~",
       "Wrong number of parameters passed to query. Got 1, needed 0"},
      {"a commit of its own", R"~({"sql": "COMMIT"})~", kTransactionRefused},
      {"a rollback of its own", R"~({"sql": "ROLLBACK"})~", kTransactionRefused},
  };
  // Taken once, because every round shares the same database and must bring it back to this state.
  // A leftover item with code N would also make the next round fail on its first INSERT.
  const std::string untouched = contents();
  for (const auto& failure : failures) {
    SCOPED_TRACE(failure.name);
    // The closing DELETE would empty the items if the batch went on after the failure.
    EXPECT_EQ(run("[" + before + failure.list + R"~(, {"sql": "DELETE FROM items"}])~"), "error: " + failure.error);
    EXPECT_EQ(contents(), untouched);
  }
}

}  // namespace
}  // namespace zanvek
