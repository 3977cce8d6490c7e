/*
 * Builds a shell core over a temporary folder and turns its asynchronous answers into plain return
 * values. The context is filled in before the core is made from it.
 */
#include "shell_rig.hpp"

#include "dispatcher.hpp"

namespace zanvek::testing {

CallOrigin own_page() { return CallOrigin{.origin = std::string(kAppOrigin), .window_label = "main", .webview_label = "main"}; }

// root_ lies inside temp_ and app_ takes its folders from root_, so these members must stay
// declared in this order in the class.
ShellRig::ShellRig() : root_(temp_.path() / "user"), app_(std::make_shared<FolderApp>(root_)) {
  context_.config.identifier = std::string(kAppIdentifier);
  context_.permissions = build_permission_set();
  ShellBuilder builder;
  builder.register_service(ShellService::dialog)
      .register_service(ShellService::file_system)
      .register_service(ShellService::sql)
      .invoke_handler(invoke_handler);
  core_ = std::make_unique<ShellCore>(builder, context_, app_, dialogs_, events_);
}

ShellRig::~ShellRig() {
  core_->shutdown();
  // As the application's exit: no task outlives what it may touch.
  app_->runtime().stop();
}

Answer ShellRig::call(const std::string& command, nlohmann::json args, const CallOrigin& caller) {
  auto [responder, answer] = awaited_answer();
  core_->handle_call(caller, command, std::move(args), std::move(responder));
  return answer.get();
}

}  // namespace zanvek::testing
