#include "check_payroll_rates.hpp"

#include "answering_task.hpp"
#include "rates_engine.hpp"

namespace zanvek {

void check_payroll_rates(CommandRequest request) {
  using namespace rates;
  answer_from(
      request.responder,
      [&request]() -> Outcome<JsonText> {
        auto outcome = loaded_rates_engine().run(check_setup(request.app->rates_overrides()));
        if (auto* failure = std::get_if<Failure>(&outcome)) return std::move(*failure);
        return JsonText{serialize_payroll_rates_result(std::get<PayrollRatesResult>(outcome))};
      },
      [](std::string_view what) { return utf8_failure("Vérification des taux interrompue: " + std::string(what)).text; });
}

}  // namespace zanvek
