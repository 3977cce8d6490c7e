#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <sqlite3.h>

namespace zanvek {

// Writes a result straight to JSON text, the column names once and each row
// as a list of values in result order: INTEGER and REAL as numbers, TEXT as
// strings, NULL as null, BLOB as a list of byte values. Building a JSON tree
// per row cost more than the query itself, and repeating every name in every
// row made the text twice as long for the page to read.
class SqlRowsJson {
 public:
  explicit SqlRowsJson(sqlite3_stmt* statement);

  // ["name",…]
  const std::string& columns() const { return columns_; }

  // Appends the statement's current row as [value,…].
  void append_row(std::string& out) const;

 private:
  sqlite3_stmt* statement_;
  int count_;
  std::string columns_;
};

// Appends `text` as a JSON string; invalid UTF-8 becomes U+FFFD.
void append_json_string(std::string& out, std::string_view text);

}  // namespace zanvek
