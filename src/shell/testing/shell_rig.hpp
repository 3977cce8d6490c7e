#pragma once

#include <memory>
#include <string>

#include "app_context.hpp"
#include "awaited_answer.hpp"
#include "folder_app.hpp"
#include "scripted_dialogs.hpp"
#include "shell_core.hpp"
#include "temp_folder.hpp"

namespace zanvek::testing {

// The page of the application: own origin, window "main".
CallOrigin own_page();

// A shell core as start-up builds it (dialog, file-system and SQL services,
// the application's command handler), on the real permission set, with its
// folders under a temporary root and dialogs answered from scripts.
class ShellRig {
 public:
  ShellRig();
  ~ShellRig();

  // Makes one call and waits for its answer.
  Answer call(const std::string& command, nlohmann::json args, const CallOrigin& caller = own_page());

  // The folder given as the data folder; not created until a service does.
  const std::filesystem::path& root() const { return root_; }
  FolderApp& app() { return *app_; }
  ScriptedDialogs& dialogs() { return dialogs_; }
  ShellCore& core() { return *core_; }

 private:
  TempFolder temp_;
  std::filesystem::path root_;
  std::shared_ptr<FolderApp> app_;
  ScriptedDialogs dialogs_;
  std::shared_ptr<EventHub> events_ = std::make_shared<EventHub>();
  ApplicationContext context_;
  std::unique_ptr<ShellCore> core_;
};

}  // namespace zanvek::testing
