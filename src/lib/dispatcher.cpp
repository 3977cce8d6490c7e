/*
 * Matches a request by its exact name; a false return leaves its responder unanswered for the
 * caller.
 */
#include "dispatcher.hpp"

#include <nlohmann/json.hpp>

namespace zanvek {

bool invoke_handler(CommandRequest& request) {
  if (request.name == "force_exit_app") {
    request.app->request_exit(0);
    request.responder.resolve(nullptr);
    return true;
  }
  return false;
}

}  // namespace zanvek
