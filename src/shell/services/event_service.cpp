/*
 * Turns the two event commands into calls on the shared EventHub, which is reached only after the
 * arguments have passed their checks.
 */
#include "event_service.hpp"

#include "call_args.hpp"

namespace zanvek {

bool EventService::has_operation(std::string_view operation) const {
  return operation == "listen" || operation == "unlisten";
}

void EventService::call(std::string_view operation, const CommandArgs& args, Responder responder) {
  CallArgs in("event|" + std::string(operation), args);
  if (operation == "listen") {
    auto event = in.string("event");
    auto target = in.string("target");
    // A missing or mistyped name also reads as a failure of `in`, so in.ok() keeps this message
    // for a name really sent empty.
    if (in.ok() && event.empty()) return responder.reject("invalid args `event` for command `event|listen`: empty event name");
    if (!in.ok()) return responder.reject(in.error());
    responder.resolve(events_.listen(std::move(event), std::move(target)));
    return;
  }
  // Whatever is not "listen" is handled as "unlisten"; has_operation must have accepted the name
  // first.
  const auto id = in.unsigned_integer("id");
  if (!in.ok()) return responder.reject(in.error());
  events_.unlisten(id);
  responder.resolve(nullptr);
}

}  // namespace zanvek
