#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <sqlite3.h>

namespace zanvek {

// Writes a result to JSON text column by column:
// {"columns":["name",…],"count":rows,"data":[column,…]}, each column in the
// form SqlColumnJson chooses. INTEGER and REAL are numbers, NULL is null, TEXT
// a string, BLOB {"blob":[byte,…]}. Row by row, names, categories, units and
// dates were repeated in every row and the page parsed a value per cell: the
// carrying and the parsing cost several times the query itself.
class SqlRowsJson {
 public:
  // One column's values as read: per row its type and the integer, the
  // real's bits or the end in `bytes` of its text or blob.
  struct ReadColumn {
    std::vector<std::uint8_t> types;
    std::vector<std::int64_t> values;
    std::string bytes;
  };
  // Where the values wait to be written, kept by the caller from one result
  // to the next: taking fresh memory for every big result cost more, in page
  // faults, than reading the values.
  using ReadColumns = std::vector<ReadColumn>;

  SqlRowsJson(sqlite3_stmt* statement, ReadColumns& storage);

  // Keeps the statement's current row.
  void add_row();

  // The whole text; the builder is left empty. The columns of a big result
  // are written on several threads: writing them cost more than the query.
  std::string take();

 private:
  static std::string column_json(const ReadColumn& column);

  sqlite3_stmt* statement_;
  std::string names_;
  ReadColumns& columns_;
  std::size_t count_ = 0;
};

}  // namespace zanvek
