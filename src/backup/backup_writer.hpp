#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include <sqlite3.h>

namespace zanvek {

// Rows written so far, of the total.
using BackupProgress = std::function<void(std::uint64_t done, std::uint64_t total)>;

// Writes every row of the 23 tables to `out` as the backup file: two-space
// JSON, members in the file's order, rows as a plain full read returns them,
// one row in memory at a time. Reads inside one read transaction, so the file
// is one picture of the database. Throws std::runtime_error with SQLite's text,
// or std::system_error with the system's reason when `out` refuses a write.
void write_backup(sqlite3* db, std::ostream& out, std::string_view created_at, const BackupProgress& progress);

// The current UTC time as 2025-03-01T08:15:30.123Z.
std::string backup_timestamp();

}  // namespace zanvek
