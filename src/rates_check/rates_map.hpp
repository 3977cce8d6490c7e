#pragma once

#include <map>
#include <string>

namespace zanvek::rates {

// The 16 keys of the payroll_rates table with their values.
using RatesMap = std::map<std::string, double>;

// The map the check starts from: the fixed rates, the scale as it stood before
// the check, and the ceiling of eight times the minimum wage.
RatesMap starting_rates(double sme);

}  // namespace zanvek::rates
