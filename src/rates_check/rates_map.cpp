/*
 * Sets all 16 keys up front, so recognition only overwrites and whatever it can't read keeps its
 * starting value.
 */
#include "rates_map.hpp"

namespace zanvek::rates {

// Bounds on `sme` are checked beforehand by recognise_sme; 262680 gives a ceiling of 2101440.
RatesMap starting_rates(double sme) {
  return {
      {"cnaps_employee_rate", 1},
      {"cnaps_employer_rate", 13},
      {"ostie_employee_rate", 1},
      {"ostie_employer_rate", 5},
      {"sme_non_agri", sme},
      {"social_ceiling", 8 * sme},
      {"irsa_limit_0", 350000},
      {"irsa_limit_5", 400000},
      {"irsa_limit_10", 500000},
      {"irsa_limit_15", 600000},
      {"irsa_rate_5", 5},
      {"irsa_rate_10", 10},
      {"irsa_rate_15", 15},
      {"irsa_rate_20", 20},
      {"irsa_minimum", 3000},
      {"dependent_reduction_monthly", 2000},
  };
}

}  // namespace zanvek::rates
