#include "check_payroll_rates.hpp"

#include <exception>

#include "rates_engine.hpp"

namespace zanvek {

void check_payroll_rates(CommandRequest request) {
  using namespace rates;
  try {
    const auto outcome = loaded_rates_engine().run(check_setup(request.app->rates_overrides()));
    if (const auto* error = std::get_if<ErrorText>(&outcome)) {
      request.responder.reject(error->text);
    } else {
      request.responder.resolve_json_text(serialize_payroll_rates_result(std::get<PayrollRatesResult>(outcome)));
    }
  } catch (const std::exception& failure) {
    request.responder.reject(make_error_text(std::string("Vérification des taux interrompue: ") + failure.what()).text);
  }
}

}  // namespace zanvek
