/*
 * Reports free space and access rights for the nearest existing folder; the filesystem queries use
 * error codes, so their failure does not throw.
 */
#include "data_folder_state.hpp"

#include <unistd.h>

#include <system_error>

namespace zanvek {

namespace {

namespace fs = std::filesystem;

// When only /a exists, /a/b/c climbs to /a. The root has no relative path, which ends the loop.
fs::path nearest_existing(fs::path folder) {
  std::error_code error;
  while (!fs::exists(folder, error) && folder.has_relative_path()) folder = folder.parent_path();
  return folder;
}

}  // namespace

nlohmann::json data_folder_state(const fs::path& data_dir) {
  const auto folder = nearest_existing(data_dir);
  std::error_code error;
  const auto space = fs::space(folder, error);
  nlohmann::json missing_right;
  // A folder is read through its list and its entries alike.
  if (::access(folder.c_str(), R_OK | X_OK) != 0) missing_right = "read";
  else if (::access(folder.c_str(), W_OK) != 0) missing_right = "write";
  // A default json value is null, so `missingRight` stays null when both checks pass.
  return {{"folder", folder.string()},
          {"freeBytes", error ? 0 : space.available},
          {"missingRight", missing_right}};
}

}  // namespace zanvek
