/*
 * Registers services and the command handler on a fresh builder for each call; the account and
 * backup factories are handed over here, not called.
 */
#include "app_builder.hpp"

#include "account_service.hpp"
#include "backup_service.hpp"
#include "dispatcher.hpp"

namespace zanvek {

ShellBuilder app_shell_builder() {
  ShellBuilder builder;
  builder.register_service(ShellService::dialog)
      .register_service(ShellService::file_system)
      .register_service(ShellService::sql)
      .add_service(make_account_service)
      .add_service(make_backup_service)
      .invoke_handler(invoke_handler);
  return builder;
}

}  // namespace zanvek
