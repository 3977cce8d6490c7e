#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "sql_rows_json.hpp"
#include "sqlite_handles.hpp"

namespace zanvek {

// One connection of the SQL service's pools, used by one thread at a time.
// A failure of SQLite or of the statement's values is thrown as the host's one
// kind of thrown failure (outcome.hpp), whose `what()` the page receives.
// `$N` (and `?N`, `?`) in a query takes the N-th of `values`.
class SqlConnection {
 public:
  // Opens the file as every connection of the host is opened (see open_sqlite).
  explicit SqlConnection(const std::filesystem::path& file);

  // Runs one statement to its end; rows it returns are discarded.
  // -> {"rowsAffected": n, "lastInsertId": id}
  nlohmann::ordered_json execute(const std::string& query, const nlohmann::json& values);

  // Runs one query: its rows as SqlRowsJson writes them, in result order.
  std::string select(const std::string& query, const nlohmann::json& values);

 private:
  StatementHandle prepare(const std::string& query);
  [[noreturn]] void fail() const;

  SqliteHandle db_;
  SqlRowsJson::ReadColumns read_columns_;
};

}  // namespace zanvek
