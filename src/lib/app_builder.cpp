/*
 * Assembles the shell's builder with the three services it registers and the dispatcher's handler
 * for incoming calls.
 */
#include "app_builder.hpp"

#include "dispatcher.hpp"

namespace zanvek {

ShellBuilder app_shell_builder() {
  ShellBuilder builder;
  builder.register_service(ShellService::dialog)
      .register_service(ShellService::file_system)
      .register_service(ShellService::sql)
      .invoke_handler(invoke_handler);
  return builder;
}

}  // namespace zanvek
