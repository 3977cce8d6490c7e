#include "check_payroll_rates.hpp"

#include <string>
#include <string_view>

#include "answering_task.hpp"
#include "rates_engine.hpp"

namespace zanvek {

void check_payroll_rates(CommandRequest request) {
  using namespace rates;
  answer_from(
      request.responder,
      [&request] {
        auto setup = check_setup(request.app->rates_overrides());
        // The exit does not wait for the sources: the check is abandoned, its answer dropped.
        setup.client.stop = request.app->runtime().stop_token();
        return map_value(loaded_rates_engine().run(setup),
                         [](const PayrollRatesResult& result) { return JsonText{serialize_payroll_rates_result(result)}; });
      },
      [](std::string_view what) { return utf8_failure("Vérification des taux interrompue: " + std::string(what)).text; });
}

}  // namespace zanvek
