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
// ".0" so that it reads as the real it is stored as. Whole amounts, most
// prices, are written as integers: the shortest-text search costs ten times
// more.
void append_real(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  if (value != 0 && std::trunc(value) == value && std::abs(value) < 1e15) {
    append_number(out, static_cast<std::int64_t>(value));
    out += ".0";
    return;
  }
  const auto start = out.size();
  append_number(out, value);
  if (out.find_first_of(".e", start) == std::string::npos) out += ".0";
}

void append_blob(std::string& out, const std::uint8_t* bytes, int size) {
  out += R"({"blob":[)";
  for (int i = 0; i < size; ++i) {
    if (i > 0) out += ',';
    append_number(out, static_cast<unsigned>(bytes[i]));
  }
  out += "]}";
}

}  // namespace

SqlRowsJson::SqlRowsJson(sqlite3_stmt* statement)
    : statement_(statement), names_("["), columns_(static_cast<std::size_t>(sqlite3_column_count(statement))) {
  for (std::size_t column = 0; column < columns_.size(); ++column) {
    const char* name = sqlite3_column_name(statement, static_cast<int>(column));
    if (column > 0) names_ += ',';
    append_json_string(names_, name ? name : "");
  }
  names_ += ']';
}

void SqlRowsJson::add_row() {
  std::string token;
  for (std::size_t index = 0; index < columns_.size(); ++index) {
    const int column = static_cast<int>(index);
    auto& values = columns_[index];
    token.clear();
    switch (sqlite3_column_type(statement_, column)) {
      case SQLITE_INTEGER:
        append_number(token, static_cast<std::int64_t>(sqlite3_column_int64(statement_, column)));
        values.add_token(token);
        break;
      case SQLITE_FLOAT:
        append_real(token, sqlite3_column_double(statement_, column));
        values.add_token(token);
        break;
      case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        values.add_text({text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))});
        break;
      }
      case SQLITE_BLOB: {
        const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement_, column));
        append_blob(token, bytes, sqlite3_column_bytes(statement_, column));
        values.add_token(token);
        break;
      }
      default:
        values.add_null();
        break;
    }
  }
  ++count_;
}

std::string SqlRowsJson::take() {
  std::size_t size = names_.size() + 64;
  for (const auto& column : columns_) size += column.size();
  std::string out;
  out.reserve(size);
  out += R"({"columns":)";
  out += names_;
  out += R"(,"count":)";
  append_number(out, count_);
  out += R"(,"data":[)";
  for (std::size_t column = 0; column < columns_.size(); ++column) {
    if (column > 0) out += ',';
    columns_[column].move_to(out);
  }
  out += "]}";
  count_ = 0;
  return out;
}

}  // namespace zanvek
