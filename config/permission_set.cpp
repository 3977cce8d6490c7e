#include "permission_set.hpp"

#include <initializer_list>

namespace zanvek {

namespace {

// Every operation the page may call is granted to the window "main" alone.
void grant(PermissionSet& set, std::initializer_list<const char*> operations) {
  for (const char* operation : operations) {
    set.granted[operation].push_back(Grant{.window_patterns = {"main"}, .webview_patterns = {}});
  }
}

PathPattern folder(AppFolder base) { return PathPattern{.base = base, .below = {}, .any_depth = false}; }
PathPattern everything_under(AppFolder base) { return PathPattern{.base = base, .below = {}, .any_depth = true}; }

constexpr AppFolder kAllFolders[] = {AppFolder::config, AppFolder::data, AppFolder::local_data, AppFolder::cache,
                                     AppFolder::log};

}  // namespace

PermissionSet build_permission_set() {
  PermissionSet set;

  // Events: the page listens to the close request of its window.
  grant(set, {"event|listen", "event|unlisten"});

  // Dialogs: message box, open dialog and save dialog.
  grant(set, {"dialog|message", "dialog|open", "dialog|save"});

  // File system: create the application folders, read them, write whole files.
  grant(set, {"fs|mkdir", "fs|read_dir", "fs|read_file", "fs|read_text_file", "fs|read_text_file_lines",
              "fs|exists", "fs|write_file"});

  // SQL: open a database by name, execute, select, close.
  grant(set, {"sql|load", "sql|execute", "sql|select", "sql|close"});

  // Accounts: login and recovery checks, the end of the session.
  grant(set, {"account|login", "account|reset_password", "account|end_session"});

  // Backup: written and restored by the host, to and from files picked in the dialogs.
  grant(set, {"backup|write", "backup|check", "backup|restore", "backup|restore_access", "backup|load_damage",
              "backup|data_folder"});

  // The folders themselves, so they can be created...
  for (const auto base : kAllFolders) set.fs_allow.push_back(folder(base));
  // ...and each folder with everything under it, so it can be read and written.
  for (const auto base : kAllFolders) {
    set.fs_allow.push_back(folder(base));
    set.fs_allow.push_back(everything_under(base));
  }

  // The web engine keeps its own storage in the local data folder: the page
  // must not reach it through the file system.
  for (const char* engine_folder :
       {"CacheStorage", "serviceworkers", "WebKitCache", "databases", "localstorage", "mediakeys", "storage"}) {
    set.fs_deny.push_back(PathPattern{.base = AppFolder::local_data, .below = engine_folder, .any_depth = true});
  }
  for (const char* engine_file : {"cookies", "hsts-storage.sqlite"}) {
    set.fs_deny.push_back(PathPattern{.base = AppFolder::local_data, .below = engine_file, .any_depth = false});
  }
  return set;
}

}  // namespace zanvek
