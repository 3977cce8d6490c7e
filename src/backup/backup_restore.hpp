#pragma once

#include <filesystem>

#include <sqlite3.h>

#include "backup_reader.hpp"
#include "backup_writer.hpp"

namespace zanvek {

// Replaces the content of the database by the file's, in one immediate
// transaction and one reading of the file: every table emptied (the accounts
// only once the file's first account row comes), then the file's rows
// inserted as they come, through prepared statements whose table and column
// names come from the known lists, never from the file. The file is parsed on
// a second thread a few rows ahead of the inserts; the reading checks the
// file as `check_backup_file` does; foreign keys are checked at the commit, so
// the file's order of tables does not matter. Nothing is changed on any
// failure. Progress is told in bytes of the file.
Outcome<BackupSummary> restore_backup(sqlite3* db, const std::filesystem::path& file, const BackupProgress& progress);

// Reads the file at `path` and checks it whole, changing nothing.
Outcome<BackupSummary> check_backup_file(const std::filesystem::path& file, const BackupProgress& progress);

}  // namespace zanvek
