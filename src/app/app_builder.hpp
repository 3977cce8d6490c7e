#pragma once

#include "shell_builder.hpp"

namespace zanvek {

// The shell as the application registers it: the dialog, file-system and SQL
// services in that order, and `invoke_handler` for the application's commands.
// The window shell and the test host both start from it.
ShellBuilder app_shell_builder();

}  // namespace zanvek
