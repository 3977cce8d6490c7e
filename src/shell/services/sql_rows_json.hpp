#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <sqlite3.h>

namespace zanvek {

// Writes result rows straight to JSON text: objects whose keys are the column
// names in result order; INTEGER and REAL as numbers, TEXT as strings, NULL as
// null, BLOB as a list of byte values. Building a JSON tree per row first cost
// more than the query itself.
class SqlRowsJson {
 public:
  explicit SqlRowsJson(sqlite3_stmt* statement);

  // Appends the statement's current row.
  void append_row(std::string& out) const;

 private:
  sqlite3_stmt* statement_;
  std::vector<std::string> keys_;  // "\"name\":" for each column
};

// Appends `text` as a JSON string; invalid UTF-8 becomes U+FFFD.
void append_json_string(std::string& out, std::string_view text);

}  // namespace zanvek
