/*
 * Works out the application's folders, either from the user's XDG base folders or from one given
 * root; paths are only put together here, and no folder is created.
 */
#include "app_folders.hpp"

#include <glib.h>

namespace zanvek {

AppFolders user_app_folders(std::string_view identifier) {
  const std::filesystem::path id{std::string(identifier)};
  const std::filesystem::path data = std::filesystem::path(g_get_user_data_dir()) / id;
  return AppFolders{
      .config = std::filesystem::path(g_get_user_config_dir()) / id,
      .data = data,
      // XDG has no separate machine-local data folder: it is the data folder.
      .local_data = data,
      .cache = std::filesystem::path(g_get_user_cache_dir()) / id,
      .log = std::filesystem::path(g_get_user_state_dir()) / id / "logs",
  };
}

AppFolders app_folders_under(const std::filesystem::path& root) {
  // Config, cache and logs lie inside the data folder here, so removing the root removes them all.
  return AppFolders{
      .config = root / "config",
      .data = root,
      .local_data = root,
      .cache = root / "cache",
      .log = root / "logs",
  };
}

}  // namespace zanvek
