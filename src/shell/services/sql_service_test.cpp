/*
 * Drives the sql operations through a ShellRig against real SQLite files and compares the answers,
 * error messages included, mostly as exact text. The fixture loads one database before each of its
 * tests; the load tests make their own rig, because they look at the data folder before anything
 * has created it. rows_of turns the column forms back into rows, so that tests of values do not
 * depend on the form chosen, while tests of the forms read the raw answer. Some tests also come in
 * by execute_sqlite_transaction or by a second SQLite connection to the same file.
 */
#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "shell_rig.hpp"
#include "sql_column_json.hpp"
#include "sqlite_handles.hpp"

namespace zanvek {
namespace {

using testing::ShellRig;

const nlohmann::json kDb = "sqlite:zanvek.db";

// The rows of a read as lists of values, each column decoded from its form.
nlohmann::json rows_of(const testing::Answer& answer) {
  // A failed answer comes back as its message, so one comparison serves both expected rows and
  // expected errors.
  if (!answer.ok) return answer.text;
  const auto result = answer.value();
  const auto count = result["count"].get<std::size_t>();
  auto rows = nlohmann::json::array();
  for (std::size_t row = 0; row < count; ++row) rows.push_back(nlohmann::json::array());
  for (const auto& column : result["data"]) {
    nlohmann::json values = nlohmann::json::array();
    // A column has one of three forms: "v" lists the values as they are, "k" lists distinct values
    // with "i" picking one per row, and "j" is joined text with "n" naming the null rows.
    if (column.contains("v")) {
      values = column["v"];
    } else if (column.contains("k")) {
      const auto& alphabet = SqlColumnJson::kKeyAlphabet;
      const auto picks = column["i"].get<std::string>();
      // One character per row is enough while the distinct values do not outnumber the alphabet.
      // Beyond that each row takes two, read as a two-digit number in base alphabet size, high
      // digit first: places 1 and 5 mean alphabet size + 5.
      const std::size_t width = column["k"].size() <= alphabet.size() ? 1 : 2;
      EXPECT_EQ(picks.size(), width * count);
      for (std::size_t at = 0; at + width <= picks.size(); at += width) {
        const auto place = width == 1 ? alphabet.find(picks[at])
                                      : alphabet.find(picks[at]) * alphabet.size() + alphabet.find(picks[at + 1]);
        values.push_back(column["k"][place]);
      }
    } else {
      const auto joined = column["j"].get<std::string>();
      // Counts rows instead of stopping at the end of the text, so a trailing empty text is still
      // read. "A", DEL, "B" with two rows gives "A" from 0 to 1 and "B" from 2 to 3. With too few
      // pieces start passes the end and substr throws, so the loop cannot run on.
      for (std::size_t start = 0; values.size() < count;) {
        const auto end = std::min(joined.find('\x7f', start), joined.size());
        values.push_back(joined.substr(start, end - start));
        start = end + 1;
      }
      // A null row has a piece of its own in the joined text, which keeps the later rows in place;
      // here it is turned into null.
      for (const auto& row : column["n"]) values[row.get<std::size_t>()] = nullptr;
    }
    EXPECT_EQ(values.size(), count);
    // The second bound keeps a column that came out too short to a failed expectation above,
    // without reading past its values.
    for (std::size_t row = 0; row < count && row < values.size(); ++row) rows[row].push_back(values[row]);
  }
  return rows;
}

class SqlServiceTest : public ::testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so no test runs against a database
  // that did not load.
  void SetUp() override { ASSERT_TRUE(rig_.call("sql|load", {{"db", kDb}}).ok); }

  testing::Answer execute(const std::string& query, nlohmann::json values = nlohmann::json::array()) {
    return rig_.call("sql|execute", {{"db", kDb}, {"query", query}, {"values", std::move(values)}});
  }
  testing::Answer select(const std::string& query, nlohmann::json values = nlohmann::json::array()) {
    return rig_.call("sql|select", {{"db", kDb}, {"query", query}, {"values", std::move(values)}});
  }

  ShellRig rig_;
};

TEST(SqlServiceLoad, CreatesTheFolderAndTheFileInTheDataFolder) {
  ShellRig rig;
  // The folder must be missing at first, or the checks below would not show that load created it.
  ASSERT_FALSE(std::filesystem::exists(rig.root()));
  const auto loaded = rig.call("sql|load", {{"db", "sqlite:zanvek.db"}});
  EXPECT_TRUE(loaded.ok);
  EXPECT_EQ(loaded.value(), "sqlite:zanvek.db");
  EXPECT_TRUE(std::filesystem::is_regular_file(rig.root() / "zanvek.db"));
  // Loading again succeeds with the same answer.
  EXPECT_EQ(rig.call("sql|load", {{"db", "sqlite:zanvek.db"}}).value(), "sqlite:zanvek.db");
}

TEST(SqlServiceLoad, RefusesNamesOutsideTheDataFolder) {
  ShellRig rig;
  // Each name breaks the rule in its own way: a parent folder, an absolute path, no file name, the
  // parent itself, another scheme, no scheme.
  for (const char* db : {"sqlite:../zanvek.db", "sqlite:/tmp/zanvek.db", "sqlite:", "sqlite:..", "mysql:zanvek",
                         "zanvek.db"}) {
    const auto answer = rig.call("sql|load", {{"db", db}});
    EXPECT_FALSE(answer.ok) << db;
    EXPECT_EQ(answer.text, std::string("invalid database name ") + db + ": expected \"sqlite:\" and a file name");
  }
  // A refused name is turned down before any folder is created.
  EXPECT_FALSE(std::filesystem::exists(rig.root()));
}

TEST_F(SqlServiceTest, EveryConnectionHasTheSettingsOfTheApplication) {
  // SQLite keeps these three settings per connection and not in the file, so a connection has them
  // only if they were set on it. For synchronous, 2 means FULL; the timeout is in milliseconds.
  EXPECT_EQ(rows_of(select("PRAGMA foreign_keys")), R"([[1]])"_json);
  EXPECT_EQ(rows_of(select("PRAGMA synchronous")), R"([[2]])"_json);
  EXPECT_EQ(rows_of(select("PRAGMA busy_timeout")), R"([[15000]])"_json);
}

TEST_F(SqlServiceTest, ReturnsColumnsOnceAndTypedValuesInResultOrder) {
  ASSERT_TRUE(execute("CREATE TABLE products (id INTEGER PRIMARY KEY, name TEXT, price REAL, stock INTEGER, "
                      "lot TEXT, photo BLOB)")
                  .ok);
  // The blob is written as an SQL literal; the other four values are bound, the null among them.
  const auto inserted = execute("INSERT INTO products (name, price, stock, lot, photo) VALUES ($1, $2, $3, $4, x'00ff')",
                                {"Amoxicilline « 500 »", 3500.25, -12, nullptr});
  EXPECT_EQ(inserted.text, R"({"rowsAffected":1,"lastInsertId":1})");

  const auto answer =
      select("SELECT stock, name, price, lot, id, photo, price * 2 AS double_price, x'' AS empty FROM products");
  // Names follow the select list and its aliases, not the order of the table.
  EXPECT_EQ(answer.value()["columns"], R"(["stock","name","price","lot","id","photo","double_price","empty"])"_json);
  // The empty blob must stay a blob with an empty list and not turn into null, although SQLite
  // hands it over as a null pointer.
  EXPECT_EQ(rows_of(answer),
            R"([[-12,"Amoxicilline « 500 »",3500.25,null,1,{"blob":[0,255]},7000.5,{"blob":[]}]])"_json);
  // A whole REAL keeps its ".0": the page reads it as the real it is stored as.
  EXPECT_NE(select("SELECT price - 0.25 AS whole FROM products").text.find("3500.0"), std::string::npos);
  // Without rows the names are still given, and each column is an empty list of distinct values
  // with no picks.
  EXPECT_EQ(select("SELECT id, name FROM products WHERE id = $1", {99}).text,
            R"({"columns":["id","name"],"count":0,"data":[{"k":[],"i":""},{"k":[],"i":""}]})");
}

TEST_F(SqlServiceTest, WritesEachColumnInItsShortestForm) {
  // Four rows for three outcomes: codes that all differ are joined, a unit that repeats and has a
  // null is picked from two values, and a constant price is picked from one.
  const auto answer = select("SELECT column1 AS code, column2 AS unit, column3 AS price FROM (VALUES "
                             "('A', 'Boîte', 2.5), ('B', 'Boîte', 2.5), ('C', NULL, 2.5), ('D', 'Boîte', 2.5))");
  // A raw string takes no escapes, so each "|" marks a DEL that the replace below puts in. In the
  // picks a space is place 0 and "!" place 1, so "  ! " reads Boîte, Boîte, null, Boîte.
  std::string expected = R"({"columns":["code","unit","price"],"count":4,"data":[{"j":"A|B|C|D","n":[]},)"
                         R"({"k":["Boîte",null],"i":"  ! "},{"k":[2.5],"i":"    "}]})";
  std::replace(expected.begin(), expected.end(), '|', '\x7f');
  EXPECT_EQ(answer.text, expected);

  ASSERT_TRUE(execute("CREATE TABLE products (code TEXT, unit TEXT, stock REAL, lot TEXT, expiry TEXT)").ok);
  // Row i counts from 0 to 999. The code is null at 7, the unit goes round Boîte, Flacon and null
  // because its CASE has no ELSE, stock is i / 2.0, the lot holds a DEL at 40 and a space
  // elsewhere, and expiry repeats after 120 texts.
  ASSERT_TRUE(execute("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 999) "
                      "INSERT INTO products SELECT CASE i WHEN 7 THEN NULL ELSE 'c' || i END, "
                      "CASE i % 3 WHEN 0 THEN 'Boîte' WHEN 1 THEN 'Flacon' END, i / 2.0, "
                      "'lot' || char(CASE WHEN i = 40 THEN 127 ELSE 32 END) || i, '2027-' || (100 + i % 120) FROM n")
                  .ok);
  // Ordered by rowid, so that a row's place in the answer is its i.
  const auto all = select("SELECT code, unit, stock, lot, expiry FROM products ORDER BY rowid");
  const auto forms = all.value()["data"];
  // Distinct codes joined, their null listed apart; three units, one
  // character each; distinct numbers as values; a text holding DEL cannot be
  // joined; 120 dates, two characters each.
  EXPECT_EQ(forms[0]["n"], R"([7])"_json);
  EXPECT_EQ(forms[1]["i"].get<std::string>().size(), 1000U);
  EXPECT_TRUE(forms[2].contains("v"));
  EXPECT_TRUE(forms[3].contains("v"));
  EXPECT_EQ(forms[4]["k"].size(), 120U);
  EXPECT_EQ(forms[4]["i"].get<std::string>().size(), 2000U);
  const auto rows = rows_of(all);
  ASSERT_EQ(rows.size(), 1000U);
  EXPECT_EQ(rows[0], R"(["c0","Boîte",0.0,"lot 0","2027-100"])"_json);
  EXPECT_EQ(rows[7], R"([null,"Flacon",3.5,"lot 7","2027-107"])"_json);
  EXPECT_EQ(rows[40], R"(["c40","Flacon",20.0,"lot\u007f40","2027-140"])"_json);
  // 998 % 3 is 2, which gives the null unit; 998 / 2.0 is 499.0; 998 % 120 is 38, which gives
  // 2027-138.
  EXPECT_EQ(rows[998], R"(["c998",null,499.0,"lot 998","2027-138"])"_json);
}

TEST_F(SqlServiceTest, ReadsBackEveryValueOfAColumnThatChangesFormLate) {
  // A column declared without a type converts nothing, so the number stays an integer among the
  // texts.
  ASSERT_TRUE(execute("CREATE TABLE cells (value)").ok);
  // Texts and nulls, joined until a number comes and then rewritten as
  // values; later a text holding DEL and an empty text.
  ASSERT_TRUE(execute("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 299) "
                      "INSERT INTO cells SELECT CASE WHEN i % 10 = 3 THEN NULL WHEN i = 150 THEN 42 "
                      "WHEN i = 200 THEN 'a' || char(127) || 'b' WHEN i = 201 THEN '' ELSE 'é \"' || i || '\" \\' END FROM n")
                  .ok);
  const auto rows = rows_of(select("SELECT value FROM cells ORDER BY rowid"));
  ASSERT_EQ(rows.size(), 300U);
  for (int i = 0; i < 300; ++i) {
    // The tests come in the order of the SQL CASE above. The literal "a\x7f" "b" is split because
    // b is a hex digit and would otherwise belong to the escape. The common text holds quotes, a
    // backslash and a two-byte letter, so escaping has to survive the change of form.
    nlohmann::json expected = i % 10 == 3 ? nlohmann::json(nullptr)
                              : i == 150  ? nlohmann::json(42)
                              : i == 200  ? nlohmann::json("a\x7f" "b")
                              : i == 201  ? nlohmann::json("")
                                          : nlohmann::json("é \"" + std::to_string(i) + "\" \\");
    EXPECT_EQ(rows[i][0], expected) << i;
  }
}

TEST_F(SqlServiceTest, ABigResultComesBackWholeAndInOrderReadAfterRead) {
  ASSERT_TRUE(execute("CREATE TABLE lines (id INTEGER PRIMARY KEY, lot TEXT, unit TEXT, price REAL)").ok);
  // With four columns this makes 80000 cells, above the 50000 at which a second thread may help.
  // The single column has 20000 and stays on one thread.
  ASSERT_TRUE(execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                      "INSERT INTO lines SELECT i, 'LOT-' || i, CASE i % 4 WHEN 0 THEN NULL ELSE 'u' || (i % 4) END, "
                      "i * 0.25 FROM n")
                  .ok);
  // Big enough to be written on several threads; each read reuses what the
  // connection kept from the last, with fewer or more columns.
  for (const char* query : {"SELECT id, lot, unit, price FROM lines ORDER BY id DESC", "SELECT lot FROM lines",
                            "SELECT id, lot, unit, price FROM lines ORDER BY id DESC"}) {
    const auto rows = rows_of(select(query));
    ASSERT_EQ(rows.size(), 20000U) << query;
    // A step of 997 samples 21 rows. It leaves 1 when divided by 4, so successive samples go
    // through all four cases of the unit, the null one included.
    for (std::size_t at = 0; at < rows.size(); at += 997) {
      const auto& row = rows[at];
      // The one-column read has no ORDER BY and comes in rowid order, so place 0 holds LOT-1.
      if (row.size() == 1) {
        EXPECT_EQ(row[0], "LOT-" + std::to_string(at + 1));
        continue;
      }
      // The wide reads run downwards: place 0 holds id 20000 and place 997 holds 19003.
      const auto id = static_cast<int>(20000 - at);
      ASSERT_EQ(row.size(), 4U);
      EXPECT_EQ(row[0], id);
      EXPECT_EQ(row[1], "LOT-" + std::to_string(id));
      EXPECT_EQ(row[2], id % 4 == 0 ? nlohmann::json(nullptr) : nlohmann::json("u" + std::to_string(id % 4)));
      EXPECT_EQ(row[3], id * 0.25);
    }
  }
}

TEST_F(SqlServiceTest, BindsDollarNToTheNthValue) {
  // text is the expected rows as JSON when ok is set, and the bare error message otherwise. The
  // cases show that a number may repeat and that booleans bind as 1 and 0. A list binds as its
  // JSON text. A gap is allowed, since $1 and $3 take three values with the second unused, but a
  // value past the highest number is an error.
  const struct {
    const char* query;
    nlohmann::json values;
    bool ok;
    const char* text;
  } cases[] = {
      {"SELECT $2 AS b, $1 AS a, $2 AS again", {10, "deux"}, true, R"([["deux",10,"deux"]])"},
      {"SELECT $1 AS t, $3 AS f", {true, "unused", false}, true, R"([[1,0]])"},
      {"SELECT ? AS a, ? AS b", {1.5, nullptr}, true, R"([[1.5,null]])"},
      {"SELECT $1 AS list", {nlohmann::json::array({1, "x"})}, true, R"([["[1,\"x\"]"]])"},
      {"SELECT $2 AS b", {1}, false, "no value for parameter $2: 1 value(s) given"},
      {"SELECT $1 AS a", {1, 2}, false, "the query takes 1 value(s) but 2 were given"},
      {"SELECT :name AS a", {1}, false, "unsupported parameter :name: use $1, $2, …"},
  };
  for (const auto& [query, values, ok, text] : cases) {
    const auto answer = select(query, values);
    EXPECT_EQ(answer.ok, ok) << query;
    EXPECT_EQ(rows_of(answer), ok ? nlohmann::json::parse(text) : nlohmann::json(text)) << query;
  }
}

TEST_F(SqlServiceTest, ExecuteReportsRowsAffectedAndLastInsertId) {
  EXPECT_EQ(execute("CREATE TABLE t (id INTEGER PRIMARY KEY, n INTEGER)").value()["rowsAffected"], 0);
  EXPECT_EQ(execute("INSERT INTO t (n) VALUES (1), (2), (3)").text, R"({"rowsAffected":3,"lastInsertId":3})");
  // n holds 1, 2 and 3, so two rows match.
  EXPECT_EQ(execute("UPDATE t SET n = n + 1 WHERE n >= $1", {2}).value()["rowsAffected"], 2);
  EXPECT_EQ(execute("PRAGMA journal_mode = WAL").value()["rowsAffected"], 0);
  // An update that matches no row is a success with 0 rows, not a failure.
  EXPECT_EQ(execute("UPDATE t SET n = 0 WHERE id = $1", {42}).value()["rowsAffected"], 0);
}

TEST_F(SqlServiceTest, RejectsFailuresWithSqliteMessageAndRunsNothingOfAMultiStatementQuery) {
  ASSERT_TRUE(execute("CREATE TABLE codes (code TEXT UNIQUE)").ok);
  ASSERT_TRUE(execute("INSERT INTO codes VALUES ($1)", {"MED-001"}).ok);
  EXPECT_EQ(execute("INSERT INTO codes VALUES ($1)", {"MED-001"}).text, "UNIQUE constraint failed: codes.code");
  EXPECT_EQ(execute("INSERT INTO nowhere VALUES (1)").text, "no such table: nowhere");

  const auto two = execute("INSERT INTO codes VALUES ('MED-002'); INSERT INTO codes VALUES ('MED-003')");
  EXPECT_EQ(two.text, "the query holds more than one statement");
  // Still the one row from above: the first of the two statements was not run either.
  EXPECT_EQ(rows_of(select("SELECT count(*) AS n FROM codes")), R"([[1]])"_json);
  // Text with nothing but a comment compiles to no statement and gets a message of its own.
  EXPECT_EQ(execute("  -- nothing\n").text, "the query holds no statement");
}

// A page reaches the database by the SQL service and by the transaction
// command: neither may take the data past the data folder or break the schema.
TEST_F(SqlServiceTest, BothWaysInRefuseWhatWouldLeaveTheFileOrBreakItsSchema) {
  ASSERT_TRUE(execute("CREATE TABLE accounts (id INTEGER PRIMARY KEY, username TEXT, password_hash TEXT)").ok);
  ASSERT_TRUE(execute("INSERT INTO accounts (username, password_hash) VALUES ('gerant', 'secret')").ok);
  // A place beside the data folder, where an attached or copied database would show up as a file.
  const auto outside = rig_.root().parent_path() / "copie.db";
  const std::string attach = "Instruction ATTACH ou VACUUM refusée : la base de données ne peut être ni jointe à une "
                             "autre, ni copiée, ni compactée.";
  const std::string schema_table =
      "Instruction refusée : la table du schéma de la base de données ne peut pas être modifiée. (table sqlite_master "
      "may not be modified)";
  const std::string writable_schema =
      "Instruction PRAGMA writable_schema refusée : le schéma de la base de données ne peut pas être rendu modifiable. "
      "(not authorized)";
  // text is what execute and select answer, batch_text what the transaction command answers. It
  // defaults to text, and just the two VACUUM cases set it apart. The writable_schema cases cover
  // setting it, reading it with a schema prefix and mixed case, and reaching it as a table
  // function.
  const struct {
    std::string sql;
    std::string text;
    // The batch runs inside a transaction, where SQLite itself refuses a VACUUM.
    std::string batch_text = text;
  } cases[] = {
      {"ATTACH DATABASE '" + outside.string() + "' AS copie", attach + " (not authorized)"},
      {"attach '' as vide", attach + " (not authorized)"},
      {"DETACH DATABASE main",
       "Instruction DETACH refusée : une base de données ne peut pas être détachée. (not authorized)"},
      {"VACUUM", attach + " (authorization denied)", attach + " (cannot VACUUM from within a transaction)"},
      {"VACUUM INTO '" + outside.string() + "'", attach + " (authorization denied)",
       attach + " (cannot VACUUM from within a transaction)"},
      {"PRAGMA writable_schema = ON", writable_schema},
      {"PRAGMA main.Writable_Schema", writable_schema},
      {"SELECT * FROM pragma_writable_schema", writable_schema},
      {"UPDATE sqlite_master SET sql = 'x' WHERE name = 'accounts'", schema_table},
      {"DELETE FROM sqlite_schema WHERE name = 'accounts'", schema_table},
      {"INSERT INTO sqlite_master VALUES ('table', 't', 't', 0, 'CREATE TABLE t (a)')", schema_table},
  };
  // A permitted insert goes first in each batch, so that the refusal of the second statement has
  // something to undo.
  const nlohmann::json insert = {{"sql", "INSERT INTO accounts (username, password_hash) VALUES ('x', 'y')"}};
  for (const auto& [sql, text, batch_text] : cases) {
    SCOPED_TRACE(sql);
    EXPECT_EQ(execute(sql).text, text);
    EXPECT_EQ(select(sql).text, text);
    const auto batch = rig_.call("execute_sqlite_transaction",
                                 {{"statements", nlohmann::json::array({insert, {{"sql", sql}}})}});
    EXPECT_FALSE(batch.ok);
    EXPECT_EQ(batch.text, batch_text);
  }
  EXPECT_FALSE(std::filesystem::exists(outside));
  // None of the eleven batches left its row 'x' behind: the insert was rolled back each time.
  EXPECT_EQ(rows_of(select("SELECT username FROM accounts")), R"([["gerant"]])"_json);
  // The schema and the data still pass SQLite's own consistency check after all the refused
  // statements.
  EXPECT_EQ(rows_of(select("PRAGMA quick_check")), R"([["ok"]])"_json);
}

// What the application's own pages send at opening and while they work.
TEST_F(SqlServiceTest, BothWaysInKeepWhatTheApplicationDoes) {
  for (const char* pragma : {"PRAGMA foreign_keys = ON", "PRAGMA journal_mode = WAL", "PRAGMA synchronous = FULL",
                             "PRAGMA busy_timeout = 15000"}) {
    EXPECT_TRUE(execute(pragma).ok) << pragma;
  }
  ASSERT_TRUE(execute("CREATE TABLE IF NOT EXISTS sales (id INTEGER PRIMARY KEY AUTOINCREMENT, total REAL)").ok);
  ASSERT_TRUE(execute("CREATE INDEX IF NOT EXISTS idx_sales_total ON sales(total)").ok);
  // ALTER TABLE makes SQLite rewrite its schema table itself, so refusing direct writes to that
  // table must not stop this.
  ASSERT_TRUE(execute("ALTER TABLE sales ADD COLUMN notes TEXT DEFAULT ''").ok);
  // Mixes data and schema changes in one transaction. The last statement takes its id from the
  // insert at index 0 and uses the column added just before it, so the order matters.
  const auto batch = rig_.call(
      "execute_sqlite_transaction",
      {{"statements", R"~([{"sql": "INSERT INTO sales (total) VALUES ($1)", "params": [1500]},
                          {"sql": "ALTER TABLE sales ADD COLUMN paid REAL NOT NULL DEFAULT 0"},
                          {"sql": "UPDATE sales SET paid = total WHERE id = $1", "params": [{"__lastInsertId": 0}]}])~"_json}});
  EXPECT_TRUE(batch.ok) << batch.text;
  EXPECT_EQ(rows_of(select("SELECT columns.name FROM sqlite_master AS tables, pragma_table_info(tables.name) AS "
                           "columns WHERE tables.name = 'sales' ORDER BY columns.cid")),
            R"([["id"],["total"],["notes"],["paid"]])"_json);
  // The integer 1500 was bound, but a REAL column stores it as a real, hence 1500.0.
  EXPECT_EQ(rows_of(select("SELECT total, paid FROM sales")), R"([[1500.0,1500.0]])"_json);
  EXPECT_EQ(rows_of(select("PRAGMA quick_check")), R"([["ok"]])"_json);
}

TEST_F(SqlServiceTest, ReadsGoOnWhileAnotherConnectionHoldsAWriteTransaction) {
  // WAL mode is recorded in the file, so the second connection opened below uses it too.
  ASSERT_TRUE(execute("PRAGMA journal_mode = WAL").ok);
  ASSERT_TRUE(execute("CREATE TABLE sales (id INTEGER PRIMARY KEY, total REAL)").ok);
  ASSERT_TRUE(execute("INSERT INTO sales (total) VALUES (1000)").ok);

  // The transaction command's own connection, in the middle of a batch.
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open((rig_.root() / "zanvek.db").c_str(), &raw), SQLITE_OK);
  SqliteHandle writer(raw);
  // IMMEDIATE takes the write lock at once, and the insert stays uncommitted while the service
  // reads.
  ASSERT_EQ(sqlite3_exec(writer.get(), "BEGIN IMMEDIATE; INSERT INTO sales (total) VALUES (2500);", nullptr, nullptr,
                         nullptr),
            SQLITE_OK);

  // The read succeeds and shows the last committed state, without the 2500 that is still pending.
  EXPECT_EQ(rows_of(select("SELECT total FROM sales ORDER BY id")), R"([[1000.0]])"_json);

  ASSERT_EQ(sqlite3_exec(writer.get(), "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  // A new read after the commit sees both rows, so no earlier snapshot was held on to.
  EXPECT_EQ(rows_of(select("SELECT total FROM sales ORDER BY id")), R"([[1000.0],[2500.0]])"_json);
}

TEST_F(SqlServiceTest, RejectsArgumentsOfTheWrongShape) {
  // The cases are a missing key, a wrong type for a text and for a list, arguments that are an
  // array and so hold no keys, and an optional name of the wrong type, which is an error and not
  // taken as absent. The unloaded database has valid arguments and fails later, inside the task.
  const struct {
    const char* command;
    nlohmann::json args;
    const char* text;
  } cases[] = {
      {"sql|execute", {{"db", kDb}}, "invalid args `query` for command `sql|execute`: command sql|execute missing "
                                     "required key query"},
      {"sql|select", {{"db", kDb}, {"query", 5}}, "invalid args `query` for command `sql|select`: invalid type: "
                                                  "number, expected a string"},
      {"sql|select", {{"db", kDb}, {"query", "SELECT 1"}, {"values", "1"}},
       "invalid args `values` for command `sql|select`: invalid type: string, expected a list"},
      {"sql|load", nlohmann::json::array(), "invalid args `db` for command `sql|load`: command sql|load missing "
                                            "required key db"},
      {"sql|select", {{"db", "sqlite:other.db"}, {"query", "SELECT 1"}}, "database sqlite:other.db not loaded"},
      {"sql|close", {{"db", 1}}, "invalid args `db` for command `sql|close`: invalid type: number, expected a string"},
  };
  for (const auto& [command, args, text] : cases) {
    const auto answer = rig_.call(command, args);
    EXPECT_FALSE(answer.ok) << command;
    EXPECT_EQ(answer.text, text) << command;
  }
}

TEST_F(SqlServiceTest, CloseEndsThePool) {
  EXPECT_EQ(rig_.call("sql|close", {{"db", kDb}}).value(), true);
  EXPECT_EQ(select("SELECT 1 AS one").text, "database sqlite:zanvek.db not loaded");
  // Closing a name a second time is an error, unlike loading it twice.
  EXPECT_EQ(rig_.call("sql|close", {{"db", kDb}}).text, "database sqlite:zanvek.db not loaded");
  // A closed database can be loaded again, which opens a new pool on the same file.
  ASSERT_TRUE(rig_.call("sql|load", {{"db", kDb}}).ok);
  EXPECT_EQ(rows_of(select("SELECT 1 AS one")), R"([[1]])"_json);
}

}  // namespace
}  // namespace zanvek
