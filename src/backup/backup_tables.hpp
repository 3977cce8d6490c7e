#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace zanvek {

struct BackupTable {
  std::string_view name;
  // The columns the schema creates: the only names a restore puts into an INSERT.
  std::vector<std::string_view> known_columns;

  // Where `column` stands among the known columns, if it is one.
  std::optional<std::size_t> column_index(std::string_view column) const;
};

// The 23 tables in the order of the file.
const std::vector<BackupTable>& backup_tables();
const BackupTable* find_backup_table(std::string_view name);

}  // namespace zanvek
