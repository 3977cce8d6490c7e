#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "command_request.hpp"
#include "dialog_backend.hpp"
#include "event_hub.hpp"
#include "services/fs_scope.hpp"

namespace zanvek {

// What a service may use of the shell when it is created.
struct ServiceContext {
  std::shared_ptr<AppHandle> app;
  DialogBackend& dialogs;
  // Shared, so that a task may hold on to it weakly and find it gone.
  std::shared_ptr<EventHub> events;
  // The path check with its run-time list; tasks keep it alive while they run.
  std::shared_ptr<FsScope> fs_scope;
};

// The working part of one service of the shell, reached by the page as
// "<name>|<operation>" once the permission check has let the call through.
class ServicePlugin {
 public:
  virtual ~ServicePlugin() = default;

  virtual std::string_view name() const = 0;
  virtual bool has_operation(std::string_view operation) const = 0;
  // Answers through `responder` exactly once, now or from a task. Must not
  // block the calling thread (the window's main thread).
  virtual void call(std::string_view operation, const CommandArgs& args, Responder responder) = 0;
  // The application exits.
  virtual void shutdown() {}
};

}  // namespace zanvek
