#pragma once

#include <filesystem>

#include <sqlite3.h>

#include "backup_reader.hpp"
#include "backup_writer.hpp"

namespace zanvek {

// Fills the empty tables of `db` with the file's rows, in one immediate
// transaction and one reading of the file, through prepared statements whose
// table and column names come from the known lists, never from the file. The
// file is parsed on a second thread a few rows ahead of the inserts; the
// reading checks the file as `check_backup_file` does. Foreign keys are the
// caller's: with them off, lines whose parent the file lacks go in as they
// are. Nothing is kept on any failure. Progress is told in bytes of the file.
Outcome<BackupSummary> fill_from_backup(sqlite3* db, const std::filesystem::path& file, const BackupProgress& progress);

// Reads the file at `path` and checks it whole, changing nothing.
Outcome<BackupSummary> check_backup_file(const std::filesystem::path& file, const BackupProgress& progress);

}  // namespace zanvek
