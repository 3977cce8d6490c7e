#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "shell_rig.hpp"
#include "sqlite_handles.hpp"

namespace zanvek {
namespace {

using testing::ShellRig;

const nlohmann::json kDb = "sqlite:zanvek.db";

class SqlServiceTest : public ::testing::Test {
 protected:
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
  ASSERT_FALSE(std::filesystem::exists(rig.root()));
  const auto loaded = rig.call("sql|load", {{"db", "sqlite:zanvek.db"}});
  EXPECT_TRUE(loaded.ok);
  EXPECT_EQ(loaded.value(), "sqlite:zanvek.db");
  EXPECT_TRUE(std::filesystem::is_regular_file(rig.root() / "zanvek.db"));
  EXPECT_EQ(rig.call("sql|load", {{"db", "sqlite:zanvek.db"}}).value(), "sqlite:zanvek.db");
}

TEST(SqlServiceLoad, RefusesNamesOutsideTheDataFolder) {
  ShellRig rig;
  for (const char* db : {"sqlite:../zanvek.db", "sqlite:/tmp/zanvek.db", "sqlite:", "sqlite:..", "mysql:zanvek",
                         "zanvek.db"}) {
    const auto answer = rig.call("sql|load", {{"db", db}});
    EXPECT_FALSE(answer.ok) << db;
    EXPECT_EQ(answer.text, std::string("invalid database name ") + db + ": expected \"sqlite:\" and a file name");
  }
  EXPECT_FALSE(std::filesystem::exists(rig.root()));
}

TEST_F(SqlServiceTest, EveryConnectionHasTheSettingsOfTheApplication) {
  EXPECT_EQ(select("PRAGMA foreign_keys").text, R"({"columns":["foreign_keys"],"rows":[[1]]})");
  EXPECT_EQ(select("PRAGMA synchronous").text, R"({"columns":["synchronous"],"rows":[[2]]})");
  EXPECT_EQ(select("PRAGMA busy_timeout").text, R"({"columns":["timeout"],"rows":[[15000]]})");
}

TEST_F(SqlServiceTest, ReturnsColumnsOnceAndRowsAsListsOfTypedValuesInResultOrder) {
  ASSERT_TRUE(execute("CREATE TABLE products (id INTEGER PRIMARY KEY, name TEXT, price REAL, stock INTEGER, "
                      "lot TEXT, photo BLOB)")
                  .ok);
  const auto inserted = execute("INSERT INTO products (name, price, stock, lot, photo) VALUES ($1, $2, $3, $4, x'00ff')",
                                {"Amoxicilline « 500 »", 3500.25, -12, nullptr});
  EXPECT_EQ(inserted.text, R"({"rowsAffected":1,"lastInsertId":1})");

  EXPECT_EQ(select("SELECT stock, name, price, lot, id, photo, price * 2 AS double_price FROM products").text,
            R"({"columns":["stock","name","price","lot","id","photo","double_price"],)"
            R"("rows":[[-12,"Amoxicilline « 500 »",3500.25,null,1,{"blob":[0,255]},7000.5]]})");
  EXPECT_EQ(select("SELECT id, name FROM products WHERE id = $1", {99}).text, R"({"columns":["id","name"],"rows":[]})");
}

TEST_F(SqlServiceTest, SendsEachTextOnceThenItsRankAmongTheTextsSent) {
  ASSERT_TRUE(execute("CREATE TABLE products (code TEXT, unit TEXT, stock REAL)").ok);
  ASSERT_TRUE(execute("INSERT INTO products VALUES ('A', 'Boîte', 1), ('B', 'Boîte', 2), ('C', 'A', 3), "
                      "('D', NULL, 4), ('B', '12', 5)")
                  .ok);
  // Texts sent: "A" 0, "Boîte" 1, "B" 2, "C" 3, "D" 4, "12" 5; the number 12 stays a number.
  EXPECT_EQ(select("SELECT code, unit, stock, 12 AS twelve FROM products ORDER BY rowid").text,
            R"({"columns":["code","unit","stock","twelve"],"rows":[["A","Boîte",1.0,12],["B",[1],2.0,12],)"
            R"(["C",[0],3.0,12],["D",null,4.0,12],[[2],"12",5.0,12]]})");
}

TEST_F(SqlServiceTest, RanksStillCountTheTextsOfAColumnThatStoppedBeingLookedUp) {
  ASSERT_TRUE(execute("CREATE TABLE products (code TEXT, unit TEXT)").ok);
  ASSERT_TRUE(execute("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 599) "
                      "INSERT INTO products SELECT 'c' || (i % 580), CASE WHEN i < 590 THEN 'u' ELSE 'late' END FROM n")
                  .ok);
  const auto answer = nlohmann::json::parse(select("SELECT code, unit FROM products ORDER BY rowid").text);
  // Read as the page reads it: every text sent as a string takes the next rank.
  std::vector<std::string> sent;
  std::vector<std::pair<std::string, std::string>> rows;
  for (const auto& row : answer["rows"]) {
    std::string cells[2];
    for (int column = 0; column < 2; ++column) {
      const auto& cell = row[column];
      if (cell.is_array()) {
        cells[column] = sent.at(cell[0].get<std::size_t>());
      } else {
        cells[column] = cell.get<std::string>();
        sent.push_back(cells[column]);
      }
    }
    rows.emplace_back(cells[0], cells[1]);
  }
  ASSERT_EQ(rows.size(), 600U);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].first, "c" + std::to_string(i % 580));
    EXPECT_EQ(rows[i].second, i < 590 ? "u" : "late");
  }
  // "late" comes after 591 codes (those past the lookups repeated in full) and "u".
  EXPECT_EQ(answer["rows"][591][1], nlohmann::json::array({592}));
}

TEST_F(SqlServiceTest, BindsDollarNToTheNthValue) {
  const struct {
    const char* query;
    nlohmann::json values;
    bool ok;
    const char* text;
  } cases[] = {
      {"SELECT $2 AS b, $1 AS a, $2 AS again", {10, "deux"}, true, R"({"columns":["b","a","again"],"rows":[["deux",10,[0]]]})"},
      {"SELECT $1 AS t, $3 AS f", {true, "unused", false}, true, R"({"columns":["t","f"],"rows":[[1,0]]})"},
      {"SELECT ? AS a, ? AS b", {1.5, nullptr}, true, R"({"columns":["a","b"],"rows":[[1.5,null]]})"},
      {"SELECT $1 AS list", {nlohmann::json::array({1, "x"})}, true, R"({"columns":["list"],"rows":[["[1,\"x\"]"]]})"},
      {"SELECT $2 AS b", {1}, false, "no value for parameter $2: 1 value(s) given"},
      {"SELECT $1 AS a", {1, 2}, false, "the query takes 1 value(s) but 2 were given"},
      {"SELECT :name AS a", {1}, false, "unsupported parameter :name: use $1, $2, …"},
  };
  for (const auto& [query, values, ok, text] : cases) {
    const auto answer = select(query, values);
    EXPECT_EQ(answer.ok, ok) << query;
    EXPECT_EQ(answer.text, text) << query;
  }
}

TEST_F(SqlServiceTest, ExecuteReportsRowsAffectedAndLastInsertId) {
  EXPECT_EQ(execute("CREATE TABLE t (id INTEGER PRIMARY KEY, n INTEGER)").value()["rowsAffected"], 0);
  EXPECT_EQ(execute("INSERT INTO t (n) VALUES (1), (2), (3)").text, R"({"rowsAffected":3,"lastInsertId":3})");
  EXPECT_EQ(execute("UPDATE t SET n = n + 1 WHERE n >= $1", {2}).value()["rowsAffected"], 2);
  EXPECT_EQ(execute("PRAGMA journal_mode = WAL").value()["rowsAffected"], 0);
  EXPECT_EQ(execute("UPDATE t SET n = 0 WHERE id = $1", {42}).value()["rowsAffected"], 0);
}

TEST_F(SqlServiceTest, RejectsFailuresWithSqliteMessageAndRunsNothingOfAMultiStatementQuery) {
  ASSERT_TRUE(execute("CREATE TABLE codes (code TEXT UNIQUE)").ok);
  ASSERT_TRUE(execute("INSERT INTO codes VALUES ($1)", {"MED-001"}).ok);
  EXPECT_EQ(execute("INSERT INTO codes VALUES ($1)", {"MED-001"}).text, "UNIQUE constraint failed: codes.code");
  EXPECT_EQ(execute("INSERT INTO nowhere VALUES (1)").text, "no such table: nowhere");

  const auto two = execute("INSERT INTO codes VALUES ('MED-002'); INSERT INTO codes VALUES ('MED-003')");
  EXPECT_EQ(two.text, "the query holds more than one statement");
  EXPECT_EQ(select("SELECT count(*) AS n FROM codes").text, R"({"columns":["n"],"rows":[[1]]})");
  EXPECT_EQ(execute("  -- nothing\n").text, "the query holds no statement");
}

TEST_F(SqlServiceTest, ReadsGoOnWhileAnotherConnectionHoldsAWriteTransaction) {
  ASSERT_TRUE(execute("PRAGMA journal_mode = WAL").ok);
  ASSERT_TRUE(execute("CREATE TABLE sales (id INTEGER PRIMARY KEY, total REAL)").ok);
  ASSERT_TRUE(execute("INSERT INTO sales (total) VALUES (1000)").ok);

  // The transaction command's own connection, in the middle of a batch.
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open((rig_.root() / "zanvek.db").c_str(), &raw), SQLITE_OK);
  SqliteHandle writer(raw);
  ASSERT_EQ(sqlite3_exec(writer.get(), "BEGIN IMMEDIATE; INSERT INTO sales (total) VALUES (2500);", nullptr, nullptr,
                         nullptr),
            SQLITE_OK);

  EXPECT_EQ(select("SELECT total FROM sales ORDER BY id").text, R"({"columns":["total"],"rows":[[1000.0]]})");

  ASSERT_EQ(sqlite3_exec(writer.get(), "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_EQ(select("SELECT total FROM sales ORDER BY id").text, R"({"columns":["total"],"rows":[[1000.0],[2500.0]]})");
}

TEST_F(SqlServiceTest, RejectsArgumentsOfTheWrongShape) {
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
  EXPECT_EQ(rig_.call("sql|close", {{"db", kDb}}).text, "database sqlite:zanvek.db not loaded");
  ASSERT_TRUE(rig_.call("sql|load", {{"db", kDb}}).ok);
  EXPECT_EQ(select("SELECT 1 AS one").text, R"({"columns":["one"],"rows":[[1]]})");
}

}  // namespace
}  // namespace zanvek
