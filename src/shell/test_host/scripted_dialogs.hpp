#pragma once

#include <deque>
#include <mutex>

#include "dialog_backend.hpp"

namespace zanvek {

// The test host's dialogs: each answers at once with the next answer the test
// scripted for its kind. Unscripted, the save dialog is cancelled (null), the
// message box answers Cancel (false) and the open dialog picks nothing.
class ScriptedDialogs final : public DialogBackend {
 public:
  void script_save(std::optional<std::string> path);
  void script_message(bool ok);
  void script_open(std::vector<std::string> paths);

  void save(SaveDialogRequest request, SaveDone done) override;
  void open(OpenDialogRequest request, OpenDone done) override;
  void message(MessageRequest request, MessageDone done) override;

 private:
  std::mutex mutex_;
  std::deque<std::optional<std::string>> saves_;
  std::deque<bool> messages_;
  std::deque<std::vector<std::string>> opens_;
};

}  // namespace zanvek
