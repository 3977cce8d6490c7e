#pragma once

#include <map>
#include <string>
#include <vector>

namespace zanvek {

// One grant of an operation: the windows and web views whose pages may call
// it. Grants are for pages of the application's own origin only; no page of
// another origin is ever granted anything.
struct Grant {
  std::vector<std::string> window_patterns;   // wildcard patterns of window labels
  std::vector<std::string> webview_patterns;  // wildcard patterns of web view labels
};

enum class AppFolder { config, data, local_data, cache, log };

// A path pattern relative to one of the application folders: the folder (or
// `below` inside it) itself, or every file and folder at any depth under it.
struct PathPattern {
  AppFolder base = AppFolder::data;
  std::string below;  // relative path inside the folder, empty for the folder
  bool any_depth = false;
};

// What the page may call, and which folders the file-system service may touch.
struct PermissionSet {
  bool own_commands_checked = false;
  std::map<std::string, std::vector<Grant>> granted;  // "<service>|<operation>"
  std::map<std::string, std::vector<Grant>> refused;
  std::vector<PathPattern> fs_allow;
  std::vector<PathPattern> fs_deny;
};

PermissionSet build_permission_set();

}  // namespace zanvek
