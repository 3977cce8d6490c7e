/*
 * Builds sibling paths by appending text to a whole file name: zanvek.db gives
 * zanvek.db.restauration in the same folder.
 */
#include "database_files.hpp"

#include <string>

namespace zanvek {

namespace fs = std::filesystem;

fs::path with_suffix(const fs::path& file, std::string_view suffix) { return fs::path(file.string() + std::string(suffix)); }

fs::path scratch_path(const fs::path& data_dir) { return with_suffix(data_dir / kDatabaseFileName, ".restauration"); }

}  // namespace zanvek
