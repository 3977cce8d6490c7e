#pragma once

#include <optional>
#include <string>
#include <vector>

#include "move_only_task.hpp"

namespace zanvek {

struct FileFilter {
  std::string name;
  std::vector<std::string> extensions;
};

struct SaveDialogRequest {
  std::string title;
  std::string default_path;  // proposed file name, possibly with a folder
  std::vector<FileFilter> filters;
};

struct OpenDialogRequest {
  std::string title;
  std::vector<FileFilter> filters;
  bool multiple = false;
  bool directory = false;
};

enum class MessageKind { info, warning, error };

struct MessageRequest {
  MessageKind kind = MessageKind::info;
  std::string title;
  std::string message;
  bool ok_cancel = false;  // OK and Cancel buttons, else OK alone
};

// Each may own what it answers, such as the call's responder.
using SaveDone = MoveOnlyFunction<void(std::optional<std::string>)>;
using OpenDone = MoveOnlyFunction<void(std::vector<std::string>)>;
using MessageDone = MoveOnlyFunction<void(bool)>;

// Shows the native dialogs. The window shell implements it with GTK on the
// main thread; the test host answers from what its test scripted. Each
// callback is called exactly once, from any thread.
class DialogBackend {
 public:
  virtual ~DialogBackend() = default;
  // nullopt when the user cancels.
  virtual void save(SaveDialogRequest request, SaveDone done) = 0;
  virtual void open(OpenDialogRequest request, OpenDone done) = 0;
  // true only when the user pressed OK.
  virtual void message(MessageRequest request, MessageDone done) = 0;
};

}  // namespace zanvek
