// Select throughput of the SQL service (JSON text out included) against the
// raw SQLite C API reading the same 20,000 product-like rows.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <future>
#include <vector>

#include "shell_rig.hpp"
#include "sqlite_handles.hpp"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRows = 20000;
constexpr int kRepeats = 7;
const char* kSelect = "SELECT * FROM products WHERE deleted = $1 ORDER BY id";

// Builds the table with its own connection, which is gone before any timing starts. The BEGIN at
// the end of the first script stays open across the whole insert loop; without it each INSERT
// would be a transaction of its own and filling would be far slower.
void fill(const std::filesystem::path& file) {
  sqlite3* raw = nullptr;
  sqlite3_open(file.c_str(), &raw);
  zanvek::SqliteHandle db(raw);
  sqlite3_exec(db.get(),
               "CREATE TABLE products (id INTEGER PRIMARY KEY, code TEXT, name TEXT, category TEXT, "
               "purchase_unit TEXT, sub_unit TEXT, detail_unit TEXT, sub_per_purchase INTEGER, detail_per_sub INTEGER, "
               "purchase_price REAL, sale_price REAL, stock INTEGER, min_stock INTEGER, batch_number TEXT, "
               "expiry_date TEXT, supplier_id INTEGER, deleted INTEGER, created_at TEXT);"
               "BEGIN;",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* raw_insert = nullptr;
  // One bound number feeds every varying column. For 701 the code is MED-00701, the purchase price
  // 1951.5 and the stock 701 % 700 = 1. The NULL id lets SQLite number the rows itself.
  sqlite3_prepare_v2(db.get(),
                     "INSERT INTO products VALUES (NULL, printf('MED-%05d', ?1), 'Paracétamol 500 mg comprimé n°' || ?1, "
                     "'Antalgiques', 'Carton', 'Boîte', 'Comprimé', 10, 20, 1250.5 + ?1, 150.25, ?1 % 700, 20, "
                     "'LOT-' || ?1, '2027-06-30', NULL, 0, '2026-12-17 08:00:00')",
                     -1, &raw_insert, nullptr);
  zanvek::StatementHandle insert(raw_insert);
  for (int i = 1; i <= kRows; ++i) {
    sqlite3_bind_int(insert.get(), 1, i);
    sqlite3_step(insert.get());
    // A stepped statement must be reset before it can be bound again for the next row.
    sqlite3_reset(insert.get());
  }
  // Until this commit the rows are invisible to the other connections that read the file.
  sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr);
}

// Reads every value of every row, as a caller would to use them.
std::size_t raw_read(const std::filesystem::path& file) {
  sqlite3* raw = nullptr;
  // Opening and preparing happen inside the timed work, so each raw run pays for them too.
  sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  zanvek::SqliteHandle db(raw);
  sqlite3_stmt* raw_statement = nullptr;
  sqlite3_prepare_v2(db.get(), "SELECT * FROM products WHERE deleted = ?1 ORDER BY id", -1, &raw_statement, nullptr);
  zanvek::StatementHandle statement(raw_statement);
  sqlite3_bind_int(statement.get(), 1, 0);
  std::size_t rows = 0;
  // Integers and reals add their value and text its byte length, so no string is copied. NULL
  // columns such as supplier_id add nothing.
  std::size_t checksum = 0;
  const int columns = sqlite3_column_count(statement.get());
  while (sqlite3_step(statement.get()) == SQLITE_ROW) {
    for (int column = 0; column < columns; ++column) {
      switch (sqlite3_column_type(statement.get(), column)) {
        case SQLITE_INTEGER:
          checksum += static_cast<std::size_t>(sqlite3_column_int64(statement.get(), column));
          break;
        case SQLITE_FLOAT:
          checksum += static_cast<std::size_t>(sqlite3_column_double(statement.get(), column));
          break;
        case SQLITE_TEXT:
          checksum += static_cast<std::size_t>(sqlite3_column_bytes(statement.get(), column));
          break;
        default:
          break;
      }
    }
    ++rows;
  }
  if (checksum == 0) std::puts("(empty)");
  return rows;
}

// Sorts the rates and takes the middle one: with 7 runs that is index 3, with three runs on either
// side, so one unusually slow or fast run does not shift the result.
template <typename Work>
double median_rows_per_second(Work work) {
  std::vector<double> rates;
  for (int repeat = 0; repeat < kRepeats; ++repeat) {
    const auto start = Clock::now();
    const std::size_t rows = work();
    const std::chrono::duration<double> elapsed = Clock::now() - start;
    rates.push_back(static_cast<double>(rows) / elapsed.count());
  }
  std::sort(rates.begin(), rates.end());
  return rates[rates.size() / 2];
}

}  // namespace

int main() {
  zanvek::testing::ShellRig rig;
  if (!rig.call("sql|load", {{"db", "sqlite:zanvek.db"}}).ok) return 1;
  const auto file = rig.root() / "zanvek.db";
  fill(file);

  // The page receives the answer's JSON text; reading it back is the page's work.
  const double service = median_rows_per_second([&rig] {
    // The answer may come from another thread, so the run blocks on the future and the measured
    // time covers the whole call.
    std::promise<bool> done;
    zanvek::Responder responder([&done](bool ok, std::string) { done.set_value(ok); });
    rig.core().handle_call(zanvek::testing::own_page(), "sql|select",
                           nlohmann::json{{"db", "sqlite:zanvek.db"}, {"query", kSelect}, {"values", {0}}},
                           std::move(responder));
    // The JSON is not parsed to count rows: a successful answer stands for all 20,000, and a
    // failed one gives 0 rows and so a rate of 0.
    return done.get_future().get() ? static_cast<std::size_t>(kRows) : 0;
  });
  const double raw = median_rows_per_second([&file] { return raw_read(file); });

  std::printf("select of %d product rows, median of %d runs\n", kRows, kRepeats);
  std::printf("  SQL service (JSON text out): %12.0f rows/s\n", service);
  std::printf("  raw SQLite C API:            %12.0f rows/s\n", raw);
  // Above 1 the raw API is faster: 2.00 means the service needs twice as long per row.
  std::printf("  ratio raw / service:         %12.2f\n", raw / service);
  return 0;
}
