#pragma once

#include <memory>

#include "service_plugin.hpp"

namespace zanvek {

// "backup|write" {path} -> null: the backup file written straight from the
// database to a path the user chose in a dialog.
// "backup|check" {path} -> {rows, replacesAccounts, orphans: [{table, lines}]}:
// the whole file checked, nothing changed; `orphans` counts by table the lines
// whose parent the file lacks, which the restore brings back as they are; for
// the manager only.
// "backup|restore" {path, schema?: [statement]} -> the same: checked again
// while it replaces the database whole, even a damaged one; `schema` gives
// the tables when those of the file in place cannot be read; for the manager
// only. A restore that replaced the accounts ends the session.
// The long operations tell the page "backup-progress" {done, total}: rows for
// the writing, bytes of the file for the reading.
std::unique_ptr<ServicePlugin> make_backup_service(const ServiceContext& context);

}  // namespace zanvek
