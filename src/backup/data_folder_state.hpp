#pragma once

#include <filesystem>

#include <nlohmann/json.hpp>

namespace zanvek {

// What a start that could not open the database must tell about its folder:
// {folder, freeBytes, missingRight: null | "read" | "write"}. `folder` is the
// data folder, or the nearest folder above it that exists when it does not
// (the one that must let it be made); the rights are those of this process.
nlohmann::json data_folder_state(const std::filesystem::path& data_dir);

}  // namespace zanvek
