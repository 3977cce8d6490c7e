/*
 * Routes a page call through the permission check, then to the application's handler or to the
 * service named before the bar. The constructor fills one list of services, which lookup searches
 * from the front and shutdown walks once. The responder moves along with the call, so whoever ends
 * up holding it owes the answer.
 */
#include "shell_core.hpp"

#include <exception>
#include <iostream>

#include "app_context.hpp"
#include "permission_check.hpp"
#include "services/dialog_service.hpp"
#include "services/event_service.hpp"
#include "services/fs_service.hpp"
#include "services/sql_service.hpp"

namespace zanvek {

namespace {

std::unique_ptr<ServicePlugin> make_service(ShellService service, const ServiceContext& context) {
  switch (service) {
    case ShellService::dialog:
      return make_dialog_service(context);
    case ShellService::file_system:
      return make_fs_service(context);
    case ShellService::sql:
      return make_sql_service(context);
  }
  return nullptr;
}

}  // namespace

ShellCore::ShellCore(const ShellBuilder& builder, const ApplicationContext& context, std::shared_ptr<AppHandle> app,
                     DialogBackend& dialogs, std::shared_ptr<EventHub> events)
    : context_(context), app_(std::move(app)), handler_(builder.handler()) {
  // The app parameter has been moved into app_ by now, so only the member may be used here.
  const ServiceContext services{
      .app = app_,
      .dialogs = dialogs,
      .events = std::move(events),
      .fs_scope = std::make_shared<FsScope>(context_.permissions, app_->folders()),
  };
  // Events belong to the shell itself; start-up registers the others.
  services_.push_back(std::make_unique<EventService>(*services.events));
  // Lookup returns the first service with a matching name, so on equal names the earlier
  // registration wins.
  for (const auto service : builder.services()) services_.push_back(make_service(service, services));
  for (const auto& factory : builder.factories()) services_.push_back(factory(services));
}

ShellCore::~ShellCore() { shutdown(); }

std::string_view ShellCore::own_origin() const { return kAppOrigin; }

ServicePlugin* ShellCore::find_service(std::string_view name) const {
  for (const auto& service : services_) {
    if (service->name() == name) return service.get();
  }
  return nullptr;
}

void ShellCore::handle_call(const CallOrigin& caller, std::string command, CommandArgs args, Responder responder) {
  if (!call_permitted(context_.permissions, own_origin(), command, caller)) {
    responder.reject("Command " + command + " not allowed by ACL");
    return;
  }
  try {
    if (names_own_command(command)) {
      // The command text moves into the request, which is why the refusal below reads
      // request.name.
      CommandRequest request{std::move(command), std::move(args), app_, std::move(responder)};
      // An empty handler and one that returns false end alike, so a handler that declines must
      // leave the answer to this line.
      if (!handler_ || !handler_(request)) request.responder.reject("Command " + request.name + " not found");
      return;
    }
    // For "sql|load" the bar is at 3, giving service "sql" and operation "load". Without a bar,
    // npos + 1 wraps to 0 and both views cover the whole command.
    const auto bar = command.find('|');
    const std::string_view operation = std::string_view(command).substr(bar + 1);
    ServicePlugin* service = find_service(std::string_view(command).substr(0, bar));
    if (!service || !service->has_operation(operation)) {
      responder.reject("Command " + command + " not found");
      return;
    }
    // The operation is a view into the local command string, so a service that works on after
    // returning needs its own copy.
    service->call(operation, args, std::move(responder));
  } catch (const std::exception& error) {
    // The responder, released while unwinding, has answered the page already.
    std::cerr << "appel interrompu : " << error.what() << '\n';
  }
}

void ShellCore::shutdown() {
  if (shut_down_) return;
  // Set before the loop, so a repeated or nested call, the destructor's included, does nothing.
  shut_down_ = true;
  for (const auto& service : services_) service->shutdown();
}

}  // namespace zanvek
