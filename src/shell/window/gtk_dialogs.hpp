#pragma once

#include <gtk/gtk.h>

#include "dialog_backend.hpp"
#include "main_thread.hpp"

namespace zanvek {

// The native dialogs on GTK. Requests arrive from any thread; the dialogs run
// on the main thread without blocking it, each modal to the window. Made and
// destroyed on the main thread; a request still on its way then is dropped.
class GtkDialogs final : public DialogBackend {
 public:
  GtkDialogs() = default;
  ~GtkDialogs() override;
  GtkDialogs(const GtkDialogs&) = delete;
  GtkDialogs& operator=(const GtkDialogs&) = delete;

  void set_parent(GtkWindow* parent);

  void save(SaveDialogRequest request, SaveDone done) override;
  void open(OpenDialogRequest request, OpenDone done) override;
  void message(MessageRequest request, MessageDone done) override;

 private:
  // Cleared by GLib when the window goes first.
  GtkWindow* parent_ = nullptr;
  Lifeline lifeline_;
};

}  // namespace zanvek
