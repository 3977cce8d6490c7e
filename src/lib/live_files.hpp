#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace zanvek {

// Why no file, a backup or a document, may be written at `target` (resolved:
// absolute, links followed): it is, under whatever spelling of the data
// folder, the live database of `data_dir`, one of SQLite's files beside it,
// the restore's new file or the window's lock. None for any other file.
std::optional<std::string> live_file_refusal(const std::filesystem::path& data_dir, const std::filesystem::path& target);

}  // namespace zanvek
