#pragma once

#include <chrono>
#include <filesystem>

#include "sql_records.hpp"
#include "sqlite_handles.hpp"

namespace zanvek {

inline constexpr const char* kDatabaseFileName = "zanvek.db";

// Opens "zanvek.db" in `data_dir`, creating the folder and the file when
// missing, with the busy timeout given, foreign keys on and full synchronous
// writes. The connection must stay on the thread that opened it.
Outcome<SqliteHandle> open_db(const std::filesystem::path& data_dir, std::chrono::milliseconds busy_timeout);

}  // namespace zanvek
