#pragma once

#include "check_setup.hpp"
#include "error_text.hpp"
#include "payroll_rates_result.hpp"

namespace zanvek::rates {

// The check itself, built as a module of its own: it alone needs libcurl and
// poppler, whose loading would otherwise lengthen every start of the window.
struct RatesEngine {
  Outcome<PayrollRatesResult> (*run)(const CheckSetup& setup);
};

// The name under which the module exports its RatesEngine.
inline constexpr const char* kRatesEngineSymbol = "zanvek_rates_engine";

// The module beside the running executable, loaded on the first call and kept
// for the life of the process. Throws std::runtime_error when it can't be loaded.
const RatesEngine& loaded_rates_engine();

}  // namespace zanvek::rates
