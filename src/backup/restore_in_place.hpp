#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "backup_reader.hpp"
#include "backup_writer.hpp"

namespace zanvek {

// Replaces the content of the database file "zanvek.db" of `data_dir` by the
// backup file's, whatever damage the database file holds in its tables. The
// rows go into a new database file in the same folder, made with the tables
// and indexes of the file in place, or from `schema` (the interface's own
// statements) when those cannot be read whole; it is checked, then copied
// page by page over the file in place through SQLite's online backup, as one
// transaction of that file. Other connections to the file go on throughout
// and see the old content or the new one, never a mix. Of the file in place
// only its header, its schema and, when the backup brings no account, its
// accounts are read. Nothing changes on any failure, whose French text says
// what to do next.
Outcome<BackupSummary> restore_in_place(const std::filesystem::path& data_dir, const std::filesystem::path& file,
                                        const std::vector<std::string>& schema, const BackupProgress& progress);

}  // namespace zanvek
