#pragma once

#include <chrono>
#include <filesystem>

#include "database_files.hpp"
#include "sql_records.hpp"
#include "sqlite_connection.hpp"

namespace zanvek {

// Opens "zanvek.db" in `data_dir` as open_sqlite does, creating the folder
// when missing. The connection must stay on the thread that opened it.
Outcome<SqliteHandle> open_db(const std::filesystem::path& data_dir,
                              std::chrono::milliseconds busy_timeout = kBusyTimeout);

}  // namespace zanvek
