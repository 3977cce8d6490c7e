#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "call_origin.hpp"
#include "command_request.hpp"
#include "dialog_backend.hpp"
#include "event_hub.hpp"
#include "shell_builder.hpp"
#include "service_plugin.hpp"

namespace zanvek {

struct ApplicationContext;

// Everything behind the page bridge that does not need a window: the
// permission check, the services and the application's command handler. The
// window shell and the test host both route every call of the page through it.
class ShellCore {
 public:
  // Builds the services that `builder` registered, in their order.
  // `context` and `dialogs` must outlive the core.
  ShellCore(const ShellBuilder& builder, const ApplicationContext& context, std::shared_ptr<AppHandle> app,
            DialogBackend& dialogs, std::shared_ptr<EventHub> events);
  ~ShellCore();
  ShellCore(const ShellCore&) = delete;
  ShellCore& operator=(const ShellCore&) = delete;

  // Checks the call, then hands it to a service ("<service>|<operation>") or to
  // the command handler. Answers through `responder` exactly once; returns
  // without waiting for the work.
  void handle_call(const CallOrigin& caller, std::string command, CommandArgs args, Responder responder);

  // The application exits: the SQL service closes its pools. Runs once.
  void shutdown();

  std::string_view own_origin() const;

 private:
  ServicePlugin* find_service(std::string_view name) const;

  const ApplicationContext& context_;
  std::shared_ptr<AppHandle> app_;
  CommandHandler handler_;
  std::vector<std::unique_ptr<ServicePlugin>> services_;
  bool shut_down_ = false;
};

}  // namespace zanvek
