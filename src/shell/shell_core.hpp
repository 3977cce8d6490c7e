#pragma once

#include <memory>
#include <string>

#include "../lib/command_request.hpp"
#include "call_origin.hpp"
#include "dialog_backend.hpp"
#include "event_hub.hpp"
#include "shell_builder.hpp"

namespace zanvek {

struct ApplicationContext;
class ShellServices;

// Everything behind the page bridge that does not need a window: the
// permission check, the services and the application's command handler. The
// window shell and the test host both route every call of the page through it.
class ShellCore {
 public:
  // Builds the services that `builder` registered, in their order.
  ShellCore(const ShellBuilder& builder, const ApplicationContext& context, std::shared_ptr<AppHandle> app,
            DialogBackend& dialogs, EventHub& events);
  ~ShellCore();
  ShellCore(const ShellCore&) = delete;
  ShellCore& operator=(const ShellCore&) = delete;

  // Checks the call, then hands it to a service ("<service>|<operation>") or to
  // the command handler. Answers through `responder` exactly once.
  void handle_call(const CallOrigin& caller, std::string command, CommandArgs args, Responder responder);

  // The application exits: the SQL service closes its pools.
  void shutdown();

  const std::string& own_origin() const;

 private:
  const ApplicationContext& context_;
  std::shared_ptr<AppHandle> app_;
  std::unique_ptr<ShellServices> services_;
};

}  // namespace zanvek
