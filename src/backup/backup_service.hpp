#pragma once

#include <memory>

#include "service_plugin.hpp"

namespace zanvek {

// "backup|write" {path} -> null: the backup file written straight from the
// database to a path the user chose in a dialog.
// "backup|check" {path} -> {rows, replacesAccounts}: the whole file checked,
// nothing changed; for the manager only.
// "backup|restore" {path} -> {rows, replacesAccounts}: checked again while it
// is put in place in one transaction; for the manager only. A restore that
// replaced the accounts ends the session.
// The long operations tell the page "backup-progress" {done, total}: rows for
// the writing, bytes of the file for the reading.
std::unique_ptr<ServicePlugin> make_backup_service(const ServiceContext& context);

}  // namespace zanvek
