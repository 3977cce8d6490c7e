/*
 * Creates the data folder when needed and opens the database in it, handing back the failures it
 * foresees as text.
 */
#include "open_db.hpp"

#include <stdexcept>
#include <string>
#include <system_error>

#include "sqlite_connection.hpp"

namespace zanvek {

Outcome<SqliteHandle> open_db(const std::filesystem::path& data_dir, std::chrono::milliseconds busy_timeout) {
  if (data_dir.empty()) return Failure{"unknown path"};
  std::error_code error;
  std::filesystem::create_directories(data_dir, error);
  // On Linux a refused folder reads "Permission denied (os error 13)".
  if (error) return Failure{error.message() + " (os error " + std::to_string(error.value()) + ")"};
  try {
    return open_sqlite(data_dir / kDatabaseFileName, busy_timeout);
  } catch (const std::runtime_error& failure) {
    // Exceptions of other kinds, such as std::bad_alloc, still reach the caller.
    return Failure{failure.what()};
  }
}

}  // namespace zanvek
