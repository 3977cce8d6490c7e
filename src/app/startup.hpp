#pragma once

namespace zanvek {

// Start-up of the native host: fills the shell builder, builds the
// configuration on a thread of its own and gives the main thread to the shell.
// Returns the exit status of the process.
int run(bool automation);

}  // namespace zanvek
