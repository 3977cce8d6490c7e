#pragma once

#include <cstdint>
#include <string>

#include "rates_map.hpp"

namespace zanvek::rates {

struct PayrollRatesResult {
  RatesMap rates;
  std::string effective_date;
  std::string checked_at;
  std::uint8_t sources_checked = 0;
};

// Compact JSON with the members in the order the page documents:
// rates, effective_date, checked_at, sources_checked.
std::string serialize_payroll_rates_result(const PayrollRatesResult& result);

}  // namespace zanvek::rates
