#pragma once

#include "command_request.hpp"

namespace zanvek {

// The task of the command "execute_sqlite_transaction": decodes the argument
// "statements", runs them as one transaction on the blocking pool and answers
// the request exactly once. Returns as soon as the batch is handed over.
void execute_sqlite_transaction(CommandRequest request);

}  // namespace zanvek
