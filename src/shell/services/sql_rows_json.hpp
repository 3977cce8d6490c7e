#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include <sqlite3.h>

namespace zanvek {

// Writes a result straight to JSON text, the column names once and each row
// as a list of values in result order: INTEGER and REAL as numbers, NULL as
// null, BLOB as {"blob": [byte, ...]}, and TEXT as a string the first time a
// text appears, then as [n]: the n-th text sent as a string in this result,
// counted from 0 in row then column order. Building a JSON tree per row cost
// more than the query itself; repeating every name and every category, unit
// or date in every row made the text three times as long for the page.
class SqlRowsJson {
 public:
  explicit SqlRowsJson(sqlite3_stmt* statement);

  // ["name",…]
  const std::string& columns() const { return columns_; }

  // Appends the statement's current row as [value,…].
  void append_row(std::string& out);

 private:
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };

  void append_text(std::string& out, std::string_view text);

  sqlite3_stmt* statement_;
  int count_;
  std::string columns_;
  std::unordered_map<std::string, std::size_t, TextHash, std::equal_to<>> sent_;
};

}  // namespace zanvek
