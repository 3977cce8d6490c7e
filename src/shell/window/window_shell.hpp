#pragma once

#include <string>
#include <variant>

#include "app_context.hpp"
#include "shell_builder.hpp"

namespace zanvek {

struct WindowShellOptions {
  // Lets WebKitWebDriver drive the window (the driver starts us with --automation).
  bool automation = false;
};

// Builds the application and its window "main", then runs the event loop on
// the calling thread. Returns the exit code that was asked for once the loop
// ended and the services closed, or the reason the application could not be built.
std::variant<int, std::string> run_window_shell(const ShellBuilder& builder, ApplicationContext context,
                                                WindowShellOptions options);

}  // namespace zanvek
