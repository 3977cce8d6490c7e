#include "sql_rows_json.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "json_string.hpp"

namespace zanvek {

namespace {

template <typename Number>
void append_number(std::string& out, Number value) {
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  out.append(buffer, end);
}

// Shortest text that reads back as the same double; a whole REAL keeps its
// ".0" so that it reads as the real it is stored as.
void append_real(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  const auto start = out.size();
  append_number(out, value);
  if (out.find_first_of(".e", start) == std::string::npos) out += ".0";
}

}  // namespace

SqlRowsJson::SqlRowsJson(sqlite3_stmt* statement)
    : statement_(statement),
      count_(sqlite3_column_count(statement)),
      columns_("["),
      tracked_(static_cast<std::size_t>(count_), 0) {
  for (int column = 0; column < count_; ++column) {
    const char* name = sqlite3_column_name(statement, column);
    if (column > 0) columns_ += ',';
    append_json_string(columns_, name ? name : "");
  }
  columns_ += ']';
}

void SqlRowsJson::append_text(std::string& out, int column, std::string_view text) {
  auto& tracked = tracked_[static_cast<std::size_t>(column)];
  if (tracked < kTrackedPerColumn) {
    const auto found = sent_.find(text);
    if (found != sent_.end()) {
      out += '[';
      append_number(out, found->second);
      out += ']';
      return;
    }
    sent_.emplace(text, strings_sent_);
    ++tracked;
  }
  ++strings_sent_;
  append_json_string(out, text);
}

void SqlRowsJson::append_row(std::string& out) {
  out += '[';
  for (int column = 0; column < count_; ++column) {
    if (column > 0) out += ',';
    switch (sqlite3_column_type(statement_, column)) {
      case SQLITE_INTEGER:
        append_number(out, static_cast<std::int64_t>(sqlite3_column_int64(statement_, column)));
        break;
      case SQLITE_FLOAT:
        append_real(out, sqlite3_column_double(statement_, column));
        break;
      case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        append_text(out, column, {text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))});
        break;
      }
      case SQLITE_BLOB: {
        const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement_, column));
        const int size = sqlite3_column_bytes(statement_, column);
        out += R"({"blob":[)";
        for (int i = 0; i < size; ++i) {
          if (i > 0) out += ',';
          append_number(out, static_cast<unsigned>(bytes[i]));
        }
        out += "]}";
        break;
      }
      default:
        out += "null";
        break;
    }
  }
  out += ']';
}

}  // namespace zanvek
