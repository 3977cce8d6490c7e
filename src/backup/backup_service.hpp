#pragma once

#include <memory>

#include "service_plugin.hpp"

namespace zanvek {

// "backup|write" {path} -> null: the backup file written straight from the
// database to a path the user chose in a dialog; refused, nothing written,
// when the path reaches the live database, its journals or the window's lock.
// "backup|check" {path, managerPassword?} -> {rows, replacesAccounts,
// orphans: [{table, lines}]}: the whole file checked, nothing changed;
// `orphans` counts by table the lines whose parent the file lacks, which the
// restore brings back as they are.
// "backup|restore" {path, schema?: [statement], managerPassword?} -> the same
// and `setAside`: checked again while it replaces the database whole, even a
// damaged one; `schema` gives the tables when those of the file in place
// cannot be read. `setAside` names the file under which a database SQLite
// could not load was kept in the data folder (null when it was mended in
// place): connections to the old file must be closed.
// A restore that replaced the accounts ends the session.
// Both are for a logged-in manager only; while the database's accounts cannot
// be read (nobody can log in), for whoever gives `managerPassword`, the
// password of the file's own manager account.
// "backup|restore_access" -> "manager" | "login" | "backupPassword": what the
// page must ask before a restore.
// "backup|load_damage" -> SQLite's text when the database file cannot be
// loaded because it is damaged, else null.
// "backup|data_folder" -> {folder, freeBytes, missingRight}: the data
// folder's place and rights, for a start that could not open the database.
// A restore killed at an earlier run left its new file: it goes when the
// service starts.
// The long operations tell the page "backup-progress" {done, total}: rows for
// the writing, bytes of the file for the reading.
std::unique_ptr<ServicePlugin> make_backup_service(const ServiceContext& context);

}  // namespace zanvek
