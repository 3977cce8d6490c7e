#include "dispatcher.hpp"

#include <nlohmann/json.hpp>

#include "check_payroll_rates.hpp"
#include "execute_sqlite_transaction.hpp"

namespace zanvek {

bool invoke_handler(CommandRequest& request) {
  if (request.name == "force_exit_app") {
    request.app->request_exit(0);
    request.responder.resolve(nullptr);
    return true;
  }
  // The task owns the request, and with it the duty of answering.
  TaskRuntime& runtime = request.app->runtime();
  if (request.name == "execute_sqlite_transaction") {
    runtime.spawn([request = std::move(request)]() mutable { execute_sqlite_transaction(std::move(request)); });
    return true;
  }
  if (request.name == "check_payroll_rates") {
    // The check blocks on the network for up to a minute: it runs on the
    // blocking pool so that the workers stay free for the page's batches.
    runtime.spawn_blocking([request = std::move(request)]() mutable { check_payroll_rates(std::move(request)); });
    return true;
  }
  return false;
}

}  // namespace zanvek
