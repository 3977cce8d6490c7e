#pragma once

#include "event_hub.hpp"
#include "service_plugin.hpp"

namespace zanvek {

// "event|listen" {event, target} -> listener id; "event|unlisten" {id} -> null.
// The window shell asks the hub whether the page listens, e.g. to the close
// request of window "main", and delivers the events.
class EventService final : public ServicePlugin {
 public:
  explicit EventService(EventHub& events) : events_(events) {}

  std::string_view name() const override { return "event"; }
  bool has_operation(std::string_view operation) const override;
  void call(std::string_view operation, const CommandArgs& args, Responder responder) override;

 private:
  EventHub& events_;
};

}  // namespace zanvek
