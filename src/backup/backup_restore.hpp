#pragma once

#include <filesystem>

#include <sqlite3.h>

#include "backup_reader.hpp"
#include "backup_writer.hpp"

namespace zanvek {

// Replaces the content of the database by the file's, in one immediate
// transaction: every table emptied (the accounts only when the file brings
// some), then the file's rows inserted as they come, through prepared
// statements whose table and column names come from the known lists, never
// from the file. Foreign keys are checked at the commit, so the file's order
// of tables does not matter. `checked` is what a first reading found; the
// second reading checks again. Nothing is changed on any failure.
Outcome<BackupSummary> restore_backup(sqlite3* db, const std::filesystem::path& file, const BackupSummary& checked,
                                      const BackupProgress& progress);

// Reads the file at `path` and checks it whole, changing nothing.
Outcome<BackupSummary> check_backup_file(const std::filesystem::path& file);

}  // namespace zanvek
