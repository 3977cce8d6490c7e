#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "sql_column_json.hpp"

namespace zanvek {

// Writes a result to JSON text column by column:
// {"columns":["name",…],"count":rows,"data":[column,…]}, each column in the
// form SqlColumnJson chooses. INTEGER and REAL are numbers, NULL is null, TEXT
// a string, BLOB {"blob":[byte,…]}. Row by row, names, categories, units and
// dates were repeated in every row and the page parsed a value per cell: the
// carrying and the parsing cost several times the query itself.
class SqlRowsJson {
 public:
  explicit SqlRowsJson(sqlite3_stmt* statement);

  // Adds the statement's current row.
  void add_row();

  // The whole text; the builder is left empty.
  std::string take();

 private:
  sqlite3_stmt* statement_;
  std::string names_;
  std::vector<SqlColumnJson> columns_;
  std::size_t count_ = 0;
};

}  // namespace zanvek
