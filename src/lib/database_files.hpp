#pragma once

#include <filesystem>
#include <string_view>

namespace zanvek {

// The database of a data folder, under this name in it.
inline constexpr const char* kDatabaseFileName = "zanvek.db";

// What SQLite keeps beside a database file, and which belongs with it.
inline constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

std::filesystem::path with_suffix(const std::filesystem::path& file, std::string_view suffix);

// The new file a restore fills beside the database of `data_dir`.
std::filesystem::path scratch_path(const std::filesystem::path& data_dir);

}  // namespace zanvek
