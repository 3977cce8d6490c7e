/*
 * Writes the result as one line of JSON, using the ordered type because the plain one would sort
 * the members by name.
 */
#include "payroll_rates_result.hpp"

#include <nlohmann/json.hpp>

namespace zanvek::rates {

std::string serialize_payroll_rates_result(const PayrollRatesResult& result) {
  nlohmann::ordered_json rates = nlohmann::ordered_json::object();
  for (const auto& [key, value] : result.rates) rates[key] = value;
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  json["rates"] = std::move(rates);
  json["effective_date"] = result.effective_date;
  json["checked_at"] = result.checked_at;
  json["sources_checked"] = result.sources_checked;
  // Invalid UTF-8 is replaced here; the default handler would throw.
  return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace zanvek::rates
