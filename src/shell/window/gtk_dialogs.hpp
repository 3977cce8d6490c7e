#pragma once

#include <gtk/gtk.h>

#include "dialog_backend.hpp"

namespace zanvek {

// The native dialogs on GTK. Requests arrive from any thread; the dialogs run
// on the main thread without blocking it, each modal to the window.
class GtkDialogs final : public DialogBackend {
 public:
  void set_parent(GtkWindow* parent) { parent_ = parent; }

  void save(SaveDialogRequest request, std::function<void(std::optional<std::string>)> done) override;
  void open(OpenDialogRequest request, std::function<void(std::vector<std::string>)> done) override;
  void message(MessageRequest request, std::function<void(bool)> done) override;

 private:
  GtkWindow* parent_ = nullptr;
};

}  // namespace zanvek
