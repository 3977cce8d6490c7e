/*
 * Buffers an SQLite result column by column and turns it into one JSON text. The constructor
 * empties the caller's columns and writes the names, add_row copies the cells of the row the
 * statement stands on, and take encodes each column on its own, on several threads when the result
 * is big, then joins the pieces in column order. The buffers are the caller's, so they must
 * outlive the builder and serve one builder at a time.
 */
#include "sql_rows_json.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <exception>
#include <string_view>
#include <thread>

#include "json_string.hpp"
#include "sql_column_json.hpp"

namespace zanvek {

namespace {

// Cells a thread writes at least before another one helps.
constexpr std::size_t kCellsPerThread = 50'000;
constexpr std::size_t kMostThreads = 4;
// Memory a column keeps for the next result.
constexpr std::size_t kKeptBytes = 4U << 20;
// Counted in entries of eight bytes, so 2 MiB of values.
constexpr std::size_t kKeptRows = 256U << 10;

// Shortest text that reads back as the same double; a whole REAL keeps its
// ".0" so that it reads as the real it is stored as. Whole amounts, most
// prices, are written as integers: the shortest-text search costs ten times
// more.
void append_real(std::string& out, double value) {
  // JSON has no spelling for NaN or the infinities.
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  // Below 1e15 the cast to an integer is exact: 3500.0 becomes "3500" and then ".0". Zero takes
  // the path below, because the cast would lose the sign of -0.0.
  if (value != 0 && std::trunc(value) == value && std::abs(value) < 1e15) {
    append_json_number(out, static_cast<std::int64_t>(value));
    out += ".0";
    return;
  }
  const auto start = out.size();
  append_json_number(out, value);
  // Text with a point or an exponent already reads as a real. The search begins at this number, so
  // earlier content of out does not count.
  if (out.find_first_of(".e", start) == std::string::npos) out += ".0";
}

void append_blob(std::string& out, const std::uint8_t* bytes, std::size_t size) {
  out += R"({"blob":[)";
  for (std::size_t i = 0; i < size; ++i) {
    if (i > 0) out += ',';
    append_json_number(out, static_cast<unsigned>(bytes[i]));
  }
  out += "]}";
}

// Empties a column, keeping its memory unless it grew past what is kept.
void release(SqlRowsJson::ReadColumn& column) {
  // clear() keeps the capacity, so an oversized column is replaced to give its memory back. types
  // grows with values and needs no check of its own.
  if (column.bytes.capacity() > kKeptBytes || column.values.capacity() > kKeptRows) {
    column = {};
    return;
  }
  column.types.clear();
  column.values.clear();
  column.bytes.clear();
}

}  // namespace

SqlRowsJson::SqlRowsJson(sqlite3_stmt* statement, ReadColumns& storage)
    : statement_(statement), names_("["), columns_(storage) {
  columns_.resize(static_cast<std::size_t>(sqlite3_column_count(statement)));
  for (auto& column : columns_) release(column);
  for (std::size_t column = 0; column < columns_.size(); ++column) {
    const char* name = sqlite3_column_name(statement, static_cast<int>(column));
    if (column > 0) names_ += ',';
    append_json_string(names_, name ? name : "");
  }
  names_ += ']';
}

void SqlRowsJson::add_row() {
  for (std::size_t index = 0; index < columns_.size(); ++index) {
    const int column = static_cast<int>(index);
    auto& read = columns_[index];
    // Asked before the value is read, since SQLite leaves the type undefined after a conversion.
    const int type = sqlite3_column_type(statement_, column);
    read.types.push_back(static_cast<std::uint8_t>(type));
    switch (type) {
      case SQLITE_INTEGER:
        read.values.push_back(sqlite3_column_int64(statement_, column));
        break;
      case SQLITE_FLOAT:
        read.values.push_back(std::bit_cast<std::int64_t>(sqlite3_column_double(statement_, column)));
        break;
      case SQLITE_TEXT:
      case SQLITE_BLOB: {
        // The value before its size: asking for it may convert it. An empty
        // blob comes as a null pointer.
        const auto* bytes = type == SQLITE_TEXT
                                ? static_cast<const void*>(sqlite3_column_text(statement_, column))
                                : sqlite3_column_blob(statement_, column);
        if (bytes) {
          read.bytes.append(static_cast<const char*>(bytes),
                            static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
        }
        // The end is stored for an empty value too, which keeps one entry per row. The cells "ab",
        // NULL, "cde" give 2, 0, 5.
        read.values.push_back(static_cast<std::int64_t>(read.bytes.size()));
        break;
      }
      default:
        read.values.push_back(0);
        break;
    }
  }
  ++count_;
}

// start carries the end of the previous text or blob: ends 2, 0, 5 give the spans 0 to 2 and 2 to
// 5, the NULL's 0 being skipped. It works on its argument and locals alone, so several threads can
// run it at once.
std::string SqlRowsJson::column_json(const ReadColumn& read) {
  SqlColumnJson column;
  std::string token;
  std::size_t start = 0;
  for (std::size_t row = 0; row < read.types.size(); ++row) {
    const auto value = read.values[row];
    token.clear();
    switch (read.types[row]) {
      case SQLITE_INTEGER:
        append_json_number(token, value);
        column.add_token(token);
        break;
      case SQLITE_FLOAT:
        append_real(token, std::bit_cast<double>(value));
        column.add_token(token);
        break;
      case SQLITE_TEXT:
        column.add_text(std::string_view(read.bytes).substr(start, static_cast<std::size_t>(value) - start));
        start = static_cast<std::size_t>(value);
        break;
      case SQLITE_BLOB:
        append_blob(token, reinterpret_cast<const std::uint8_t*>(read.bytes.data() + start),
                    static_cast<std::size_t>(value) - start);
        column.add_token(token);
        start = static_cast<std::size_t>(value);
        break;
      default:
        column.add_null();
        break;
    }
  }
  std::string out;
  out.reserve(column.size());
  column.move_to(out);
  return out;
}

std::string SqlRowsJson::take() {
  std::vector<std::string> parts(columns_.size());
  std::vector<std::exception_ptr> failures(columns_.size());
  const auto write = [this, &parts, &failures](std::size_t first, std::size_t step) {
    // Columns are dealt out in strides: of 7 columns on 3 threads, the first writes 0, 3 and 6. No
    // two threads touch the same element, so no lock is needed.
    for (std::size_t column = first; column < columns_.size(); column += step) {
      try {
        parts[column] = column_json(columns_[column]);
      } catch (...) {
        // An exception leaving a thread's function would end the process, so it is kept for the
        // caller's thread.
        failures[column] = std::current_exception();
      }
      release(columns_[column]);
    }
  };
  // 20000 rows of 4 columns make 80000 cells and get helpers; one such column does not. A result
  // without columns has 0 cells, so clamp is not reached with an upper bound of 0.
  const std::size_t threads =
      count_ * columns_.size() < kCellsPerThread
          ? 1
          : std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, std::min(kMostThreads, columns_.size()));
  {
    // Leaving this block joins the helpers, so parts and failures are complete before they are
    // read.
    std::vector<std::jthread> helpers;
    for (std::size_t thread = 1; thread < threads; ++thread) helpers.emplace_back(write, thread, threads);
    write(0, threads);
  }
  for (const auto& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }

  std::size_t size = names_.size() + 64;
  for (const auto& part : parts) size += part.size() + 1;
  std::string out;
  out.reserve(size);
  out += R"({"columns":)";
  out += names_;
  out += R"(,"count":)";
  append_json_number(out, count_);
  out += R"(,"data":[)";
  for (std::size_t column = 0; column < parts.size(); ++column) {
    if (column > 0) out += ',';
    out += parts[column];
  }
  out += "]}";
  // The writers have already emptied the columns; the names stay.
  count_ = 0;
  return out;
}

}  // namespace zanvek
