#pragma once

#include "check_setup.hpp"
#include "error_text.hpp"
#include "payroll_rates_result.hpp"

namespace zanvek::rates {

// The whole check: the three sources fetched one after another, the document's
// text extracted, then every recognition step; the first failure ends it.
Outcome<PayrollRatesResult> run_rates_check(const CheckSetup& setup);

}  // namespace zanvek::rates
