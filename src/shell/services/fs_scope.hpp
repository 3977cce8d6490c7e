#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "app_folders.hpp"
#include "permission_set.hpp"

namespace zanvek {

// Which paths the file-system service may touch: the allowed application
// folders, minus the denied entries, plus the run-time list of what the user
// picked in the dialogs. Shared by the file-system service (checks) and the
// dialog service (additions); safe to use from any thread.
class FsScope {
 public:
  FsScope(const PermissionSet& set, const AppFolders& folders);

  // The path the operating system would reach: absolute, with "." and ".."
  // removed and symbolic links followed. None for a relative path or one
  // that cannot be resolved.
  static std::optional<std::filesystem::path> resolve(std::string_view path);

  // Whether a path returned by `resolve` may be touched. Denied entries win
  // over everything else.
  bool allows(const std::filesystem::path& resolved) const;

  // The run-time list: a file chosen in a dialog, or a chosen folder with
  // everything under it.
  void allow_file(std::string_view path);
  void allow_tree(std::string_view path);

 private:
  struct Entry {
    std::filesystem::path path;  // resolved
    bool any_depth = false;      // everything strictly under `path`, not the path itself
  };
  static bool matches(const Entry& entry, const std::filesystem::path& resolved);
  void add_runtime(std::string_view path, bool tree);

  std::vector<Entry> allowed_;
  std::vector<Entry> denied_;
  mutable std::mutex runtime_mutex_;
  std::vector<Entry> runtime_;  // a tree entry also allows the folder itself
};

}  // namespace zanvek
