#pragma once

#include "command_request.hpp"

namespace zanvek {

// The one handler of the application's own commands. Returns false, leaving
// the request untouched, for a name that is none of them; the shell then
// answers "Command <name> not found". Never blocks: work goes to tasks.
bool invoke_handler(CommandRequest& request);

}  // namespace zanvek
