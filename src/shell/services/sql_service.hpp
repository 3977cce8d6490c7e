#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "app_folders.hpp"
#include "service_plugin.hpp"

namespace zanvek {

// The file behind a database name "sqlite:<file name>": that file in the
// per-user data folder. None for another scheme or a name that is not a plain
// file name (a folder part or ".." would leave the data folder).
std::optional<std::filesystem::path> sqlite_database_file(std::string_view db, const AppFolders& folders);

// Pools of SQLite connections, addressed by database name:
//   "sql|load" {db} -> db (creates the folder and the file, opens the pool)
//   "sql|execute" {db, query, values} -> {rowsAffected, lastInsertId}
//   "sql|select" {db, query, values} -> [row objects]
//   "sql|close" {db?} -> true (that pool, or all of them)
// All work runs on the run time's blocking pool; the pools close at shutdown.
std::unique_ptr<ServicePlugin> make_sql_service(const ServiceContext& context);

}  // namespace zanvek
