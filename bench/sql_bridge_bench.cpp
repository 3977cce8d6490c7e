// Batches per second of a sale through the command execute_sqlite_transaction
// (JSON arguments parsed, dispatcher, run time, JSON answer) against the same
// statements on the raw SQLite C API with a fresh connection per batch.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "awaited_answer.hpp"
#include "dispatcher.hpp"
#include "folder_app.hpp"
#include "sqlite_handles.hpp"
#include "temp_folder.hpp"
#include "testing/database_probe.hpp"

namespace {

using zanvek::SqliteHandle;
using zanvek::StatementHandle;
using Clock = std::chrono::steady_clock;

// Creates 100 products, ids 1 to 100, each with a stock of 1e12, so that the guarded decrement
// does not run out during the bench. The WAL mode is stored in the file and holds for later
// connections.
constexpr const char* kSchema = R"~(
  PRAGMA journal_mode = WAL;
  CREATE TABLE products (id INTEGER PRIMARY KEY, code TEXT UNIQUE NOT NULL, stock REAL NOT NULL DEFAULT 0,
                         updated_at TEXT);
  CREATE TABLE sales (id INTEGER PRIMARY KEY, reference TEXT NOT NULL, date TEXT NOT NULL, total REAL NOT NULL);
  CREATE TABLE sale_items (id INTEGER PRIMARY KEY, sale_id INTEGER NOT NULL REFERENCES sales(id) ON DELETE CASCADE,
                           product_id INTEGER NOT NULL, product_name TEXT NOT NULL, quantity REAL NOT NULL,
                           unit_price REAL NOT NULL, total REAL NOT NULL);
  CREATE TABLE stock_movements (id INTEGER PRIMARY KEY, product_id INTEGER NOT NULL, type TEXT NOT NULL,
                                quantity REAL NOT NULL, reference TEXT, date TEXT NOT NULL);
  WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100)
  INSERT INTO products (id, code, stock) SELECT i, 'P' || i, 1e12 FROM n;
)~";

constexpr const char* kInsertSale = "INSERT INTO sales (reference, date, total) VALUES ($1, $2, $3)";
constexpr const char* kInsertLine =
    "INSERT INTO sale_items (sale_id, product_id, product_name, quantity, unit_price, total) "
    "VALUES ($1, $2, $3, $4, $5, $6)";
// The stock test is in the WHERE clause: when stock is short the statement succeeds but changes no
// row, so both paths must check the number of rows changed.
constexpr const char* kDecrement =
    "UPDATE products SET stock = stock - $1, updated_at = CURRENT_TIMESTAMP WHERE id = $2 AND stock >= $3";
constexpr const char* kMovement =
    "INSERT INTO stock_movements (product_id, type, quantity, reference, date) VALUES ($1, $2, $3, $4, $5)";

int product_of(int line) { return line % 100 + 1; }

// The arguments as the page sends them.
std::string sale_arguments(int lines) {
  using nlohmann::json;
  json statements = json::array();
  // The total matches the lines, each being 2 * 1250 = 2500.
  statements.push_back({{"sql", kInsertSale}, {"params", {"VTE-BENCH", "2026-03-14", 2500 * lines}}});
  for (int line = 0; line < lines; ++line) {
    // The __lastInsertId object stands where raw_batch binds the row id of the sale.
    statements.push_back({{"sql", kInsertLine},
                          {"params", {{{"__lastInsertId", 0}}, product_of(line), "Paracétamol 500 mg", 2, 1250, 2500}}});
    // minRowsAffected is the counterpart of the sqlite3_changes64 check in raw_batch.
    statements.push_back({{"sql", kDecrement}, {"params", {2, product_of(line), 2}}, {"minRowsAffected", 1}});
    statements.push_back({{"sql", kMovement}, {"params", {product_of(line), "sortie", -2, "VTE-BENCH", "2026-03-14"}}});
  }
  return json{{"statements", statements}}.dump();
}

class CommandPath {
 public:
  explicit CommandPath(const std::filesystem::path& root)
      : app_(std::make_shared<zanvek::testing::FolderApp>(root, runtime_)) {}

  // Parsing the text is part of each run and so of the measured time. The call waits for the
  // answer, then throws unless it is a success whose text starts as a JSON array.
  void run(const std::string& arguments) {
    auto [request, answer] = zanvek::testing::request_with_answer(
        "execute_sqlite_transaction", zanvek::CommandArgs{nlohmann::json::parse(arguments)}, app_);
    zanvek::invoke_handler(request);
    const auto outcome = answer.get();
    if (!outcome.ok || outcome.text.front() != '[') throw std::runtime_error(outcome.text);
  }

 private:
  // Declared before app_, which is built with it; members are made in this order and destroyed in
  // reverse.
  zanvek::TaskRuntime runtime_;
  std::shared_ptr<zanvek::AppHandle> app_;
};

// Accepts both the OK of prepare and exec and the DONE of a finished step. A step that returns a
// row counts as an error, so run_raw suits only statements without results.
void check(sqlite3* db, int code) {
  if (code != SQLITE_OK && code != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
}

// bind receives the prepared statement and sets its parameters before the single step. The handle
// ends the statement on return, also when a check throws.
void run_raw(sqlite3* db, const char* sql, auto&& bind) {
  sqlite3_stmt* raw = nullptr;
  check(db, sqlite3_prepare_v3(db, sql, -1, 0, &raw, nullptr));
  const StatementHandle statement(raw);
  bind(raw);
  check(db, sqlite3_step(raw));
}

// The same database work with nothing around it.
void raw_batch(const std::filesystem::path& file, int lines) {
  sqlite3* opened = nullptr;
  // Opened anew for each batch, so the cost of connecting is measured too. NOMUTEX drops SQLite's
  // own locking on the connection, which a single thread uses here.
  const int code = sqlite3_open_v2(file.c_str(), &opened,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  const SqliteHandle connection(opened);
  sqlite3* db = connection.get();
  check(db, code);
  sqlite3_busy_timeout(db, 15'000);
  // Both settings belong to the connection, so each batch sets them again, before BEGIN:
  // foreign_keys has no effect inside a transaction.
  check(db, sqlite3_exec(db, "PRAGMA foreign_keys = ON; PRAGMA synchronous = FULL;", nullptr, nullptr, nullptr));
  // IMMEDIATE takes the write lock now, waiting up to the 15 seconds set above, instead of at the
  // first INSERT.
  check(db, sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr));
  run_raw(db, kInsertSale, [&](sqlite3_stmt* s) {
    sqlite3_bind_text(s, 1, "VTE-BENCH", -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 2, "2026-03-14", -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(s, 3, 2500 * lines);
  });
  // Read before the lines are inserted, since each of those inserts replaces the connection's last
  // row id.
  const sqlite3_int64 sale = sqlite3_last_insert_rowid(db);
  for (int line = 0; line < lines; ++line) {
    run_raw(db, kInsertLine, [&](sqlite3_stmt* s) {
      sqlite3_bind_int64(s, 1, sale);
      sqlite3_bind_int64(s, 2, product_of(line));
      sqlite3_bind_text(s, 3, "Paracétamol 500 mg", -1, SQLITE_TRANSIENT);
      sqlite3_bind_int64(s, 4, 2);
      sqlite3_bind_int64(s, 5, 1250);
      sqlite3_bind_int64(s, 6, 2500);
    });
    run_raw(db, kDecrement, [&](sqlite3_stmt* s) {
      sqlite3_bind_int64(s, 1, 2);
      sqlite3_bind_int64(s, 2, product_of(line));
      sqlite3_bind_int64(s, 3, 2);
    });
    // Must directly follow the UPDATE, as it reports the latest change only. Throwing here skips
    // COMMIT, so the batch leaves nothing behind.
    if (sqlite3_changes64(db) < 1) throw std::runtime_error("stock guard not met");
    run_raw(db, kMovement, [&](sqlite3_stmt* s) {
      sqlite3_bind_int64(s, 1, product_of(line));
      sqlite3_bind_text(s, 2, "sortie", -1, SQLITE_TRANSIENT);
      sqlite3_bind_int64(s, 3, -2);
      sqlite3_bind_text(s, 4, "VTE-BENCH", -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(s, 5, "2026-03-14", -1, SQLITE_TRANSIENT);
    });
  }
  check(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
}

double seconds_of(auto&& one_batch) {
  const auto start = Clock::now();
  one_batch();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Takes the vector by value, so sorting leaves the caller's order alone. It must not be empty; for
// 200 values it returns the 101st smallest.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void compare(const std::filesystem::path& root, CommandPath& command, int lines, int batches) {
  // Built once, outside the timed part: only the parsing is charged to the command, not the
  // writing of the JSON.
  const std::string arguments = sale_arguments(lines);
  const auto file = root / "zanvek.db";
  // Each commit waits for the disk, whose speed drifts: the two paths take
  // turns batch by batch, and the medians keep a stray slow flush out.
  std::vector<double> command_seconds;
  std::vector<double> raw_seconds;
  for (int i = 0; i < batches; ++i) {
    command_seconds.push_back(seconds_of([&] { command.run(arguments); }));
    raw_seconds.push_back(seconds_of([&] { raw_batch(file, lines); }));
  }
  const double command_median = median(command_seconds);
  const double raw_median = median(raw_seconds);
  std::printf("sale of 1 + 3 x %d statements, %d batches each (medians):\n", lines, batches);
  // A median of 0.004 s per batch reads as 250 batches/s.
  std::printf("  execute_sqlite_transaction: %8.1f batches/s\n", 1 / command_median);
  std::printf("  raw SQLite C API:           %8.1f batches/s\n", 1 / raw_median);
  // Above 1 the command path is the slower one; 1.25 means it takes a quarter more time.
  std::printf("  ratio (command time / raw time): %.3f\n", command_median / raw_median);
}

}  // namespace

int main(int argc, char** argv) {
  // Needs at least 1, since median reads an element.
  const int batches = argc > 1 ? std::stoi(argv[1]) : 200;
  // Declared before command so that the folder outlives the object working in it.
  const zanvek::testing::TempFolder folder;
  // The tables must exist before the command path opens the file. The probe is a temporary, gone
  // before CommandPath is built; a non-empty string from it is an error message.
  if (const auto fault = zanvek::testing::DatabaseProbe(folder.path() / "zanvek.db").exec(kSchema); !fault.empty()) {
    std::fprintf(stderr, "%s\n", fault.c_str());
    return 1;
  }
  CommandPath command(folder.path());
  // One batch of each before measuring, so that both start with warm caches.
  command.run(sale_arguments(5));
  // Also writes to the same file as the command path, so both find the same tables and the same
  // growing data.
  raw_batch(folder.path() / "zanvek.db", 5);
  std::printf("database in %s (WAL, synchronous FULL)\n", folder.path().c_str());
  compare(folder.path(), command, 5, batches);
  compare(folder.path(), command, 100, batches);
  return 0;
}
