#pragma once

#include <filesystem>
#include <string_view>

namespace zanvek {

// The five per-user folders of the application, each named after its identifier.
struct AppFolders {
  std::filesystem::path config;
  std::filesystem::path data;
  std::filesystem::path local_data;
  std::filesystem::path cache;
  std::filesystem::path log;
};

// The lock the one window of a data folder holds there.
inline constexpr const char* kWindowLockName = "window.lock";

// The per-user folders of `identifier` under the XDG base folders of the user.
AppFolders user_app_folders(std::string_view identifier);

// The five folders under one root, as the test host uses them: the data folder
// is the root itself.
AppFolders app_folders_under(const std::filesystem::path& root);

}  // namespace zanvek
