// The raw baseline of the window benchmarks: one query on the SQLite C API, on
// a connection of its own, every column of every row read as its type.
//
//   raw_query DB RUNS SQL [VALUE...]     (values bound to $1, $2, …; numbers as numbers)
//
// Prints {"ms": median milliseconds, "rows": row count} on one line.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "sqlite_handles.hpp"

namespace {

// A value is a number only if strtod uses all of it: "12.5" is bound as a double, while
// "2026-03-14" stops after 2026 and stays text, as does an empty value. Whole numbers are bound as
// doubles too.
void bind(sqlite3_stmt* statement, int index, const std::string& value) {
  char* end = nullptr;
  const double number = std::strtod(value.c_str(), &end);
  if (!value.empty() && end == value.c_str() + value.size()) {
    sqlite3_bind_double(statement, index, number);
  } else {
    sqlite3_bind_text(statement, index, value.c_str(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  }
}

// Prepares, binds, steps and finalizes on each call, so all of that is in the measured time.
std::size_t run(sqlite3* db, const std::string& sql, const std::vector<std::string>& values) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
  const zanvek::StatementHandle statement(raw);
  for (std::size_t i = 0; i < values.size(); ++i) bind(raw, static_cast<int>(i + 1), values[i]);
  std::size_t rows = 0;
  // Gathers something from the values read, so that the reads have a use.
  std::size_t seen = 0;
  int status;
  while ((status = sqlite3_step(raw)) == SQLITE_ROW) {
    for (int column = 0; column < sqlite3_column_count(raw); ++column) {
      switch (sqlite3_column_type(raw, column)) {
        case SQLITE_INTEGER:
          seen += static_cast<std::size_t>(sqlite3_column_int64(raw, column));
          break;
        case SQLITE_FLOAT:
          seen += static_cast<std::size_t>(sqlite3_column_double(raw, column) != 0);
          break;
        case SQLITE_TEXT:
          seen += static_cast<std::size_t>(sqlite3_column_bytes(raw, column));
          break;
        // NULLs and blobs add nothing.
        default:
          break;
      }
    }
    ++rows;
  }
  // The loop also ends on an error; throwing here keeps a partial row count from being reported.
  if (status != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
  // Makes the result depend on seen. A line is printed only if the sum equals the largest size_t.
  if (seen == static_cast<std::size_t>(-1)) std::puts("");
  return rows;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s DB RUNS SQL [VALUE...]\n", argv[0]);
    return 2;
  }
  try {
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(argv[1], &raw, SQLITE_OPEN_READONLY, nullptr);
    // Owned before the check, so that a handle from a failed open is released too.
    const zanvek::SqliteHandle db(raw);
    if (opened != SQLITE_OK) throw std::runtime_error(std::string("cannot open ") + argv[1]);
    // At least one run, even when RUNS is not a number and atoi gives 0; the median below needs an
    // element.
    const int runs = std::max(1, std::atoi(argv[2]));
    const std::vector<std::string> values(argv + 4, argv + argc);
    std::vector<double> times;
    std::size_t rows = 0;
    for (int i = 0; i < runs; ++i) {
      const auto started = std::chrono::steady_clock::now();
      rows = run(db.get(), argv[3], values);
      times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
    }
    std::sort(times.begin(), times.end());
    // With an even number of runs this is the upper of the two middle times: for 4 runs, the third
    // smallest. The row count is the last run's.
    std::printf("{\"ms\":%.3f,\"rows\":%zu}\n", times[times.size() / 2], rows);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "raw_query: %s\n", error.what());
    return 1;
  }
  return 0;
}
