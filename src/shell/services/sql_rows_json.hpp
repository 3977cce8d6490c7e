#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <sqlite3.h>

namespace zanvek {

// Writes a result straight to JSON text, the column names once and each row
// as a list of values in result order: INTEGER and REAL as numbers, NULL as
// null, BLOB as {"blob": [byte, ...]}, and TEXT as a string the first time a
// text appears, then as [n]: the n-th text sent as a string in this result,
// counted from 0 in row then column order. Building a JSON tree per row cost
// more than the query itself; repeating every name and every category, unit
// or date in every row made the text three times as long for the page. A
// column past kTrackedPerColumn distinct texts (names, codes) is no longer
// looked up, its texts sent as strings even when repeated: they rarely repeat
// and the lookups cost more than they saved.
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

  static constexpr std::size_t kTrackedPerColumn = 512;

  void append_text(std::string& out, int column, std::string_view text);

  sqlite3_stmt* statement_;
  int count_;
  std::string columns_;
  std::unordered_map<std::string, std::size_t, TextHash, std::equal_to<>> sent_;
  std::size_t strings_sent_ = 0;
  std::vector<std::size_t> tracked_;  // distinct texts each column put in sent_
};

}  // namespace zanvek
