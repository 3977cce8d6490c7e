#pragma once

#include "command_request.hpp"

namespace zanvek {

// The task of the command `check_payroll_rates`: runs the check on the calling
// worker and answers the request exactly once, with the result's JSON or the
// check's error text. No argument is read.
void check_payroll_rates(CommandRequest request);

}  // namespace zanvek
