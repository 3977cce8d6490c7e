#include "dispatcher.hpp"

#include <memory>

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
  if (request.name == "execute_sqlite_transaction") {
    // The run time's tasks must be copyable; the request, with its responder, is not.
    auto owned = std::make_shared<CommandRequest>(std::move(request));
    owned->app->runtime().spawn([owned] { execute_sqlite_transaction(std::move(*owned)); });
    return true;
  }
  if (request.name == "check_payroll_rates") {
    // The check blocks on the network for up to a minute: it runs on the
    // blocking pool so that the workers stay free for the page's batches.
    auto owned = std::make_shared<CommandRequest>(std::move(request));
    owned->app->runtime().spawn_blocking([owned] { check_payroll_rates(std::move(*owned)); });
    return true;
  }
  return false;
}

}  // namespace zanvek
