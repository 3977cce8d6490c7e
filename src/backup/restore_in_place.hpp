#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "backup_reader.hpp"
#include "backup_writer.hpp"

namespace zanvek {

struct RestoreReport {
  BackupSummary summary;
  // The name under which the damaged file was set aside in the data folder;
  // empty when the file in place was mended.
  std::filesystem::path set_aside;
};

// Replaces the content of the database file "zanvek.db" of `data_dir` by the
// backup file's, whatever damage the database file holds. The rows go into a
// new database file in the same folder, made with the tables and indexes of
// the file in place, or from `schema` (the interface's own statements) when
// those cannot be read whole; it is checked, then copied page by page over
// the file in place through SQLite's online backup, as one transaction of
// that file: other connections to the file go on throughout and see the old
// content or the new one, never a mix. A file SQLite cannot load (its header
// or schema damaged) is not written over: it is set aside, with its journals,
// under a dated name in the same folder, and the new file takes its place; so
// is one the copy cannot write over. Of the file in place only its header, its
// schema and, when the backup brings no account, its accounts are read.
// Nothing changes on any failure, whose French text says what to do next.
Outcome<RestoreReport> restore_in_place(const std::filesystem::path& data_dir, const std::filesystem::path& file,
                                        const std::vector<std::string>& schema, const BackupProgress& progress);

// SQLite's text when the database file of `data_dir` cannot be loaded because
// it is damaged; none when it loads, is missing, or cannot be reached for
// another reason (a folder denied, say), for which a restore is no way on.
std::optional<std::string> database_load_damage(const std::filesystem::path& data_dir);

// The new file a killed restore left in `data_dir`.
void remove_unfinished_restore(const std::filesystem::path& data_dir);

}  // namespace zanvek
