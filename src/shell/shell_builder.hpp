#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "../lib/command_request.hpp"

namespace zanvek {

enum class ShellService { dialog, file_system, sql };

// Handler of the application's own commands: true when it took the request.
using CommandHandler = std::function<bool(CommandRequest&)>;

class ServicePlugin;
struct ServiceContext;
// A service of the application itself, built with the shell's context.
using ServiceFactory = std::function<std::unique_ptr<ServicePlugin>(const ServiceContext&)>;

// What start-up collects before the shell runs: the services, in the order of
// their registration, and the one handler of application commands.
class ShellBuilder {
 public:
  ShellBuilder& register_service(ShellService service) {
    services_.push_back(service);
    return *this;
  }
  ShellBuilder& add_service(ServiceFactory factory) {
    factories_.push_back(std::move(factory));
    return *this;
  }
  ShellBuilder& invoke_handler(CommandHandler handler) {
    handler_ = std::move(handler);
    return *this;
  }

  const std::vector<ShellService>& services() const { return services_; }
  const std::vector<ServiceFactory>& factories() const { return factories_; }
  const CommandHandler& handler() const { return handler_; }

 private:
  std::vector<ShellService> services_;
  std::vector<ServiceFactory> factories_;
  CommandHandler handler_;
};

}  // namespace zanvek
