/*
 * Shows GTK file choosers and message boxes for requests made on any thread. Each request is
 * posted to the main thread, where its dialog is built, given its answer callback through
 * on_response and shown. The call has long returned by the time the user answers: the response
 * signal then runs the callback and the dialog is destroyed. A request dropped because this object
 * is gone never calls its callback.
 */
#include "gtk_dialogs.hpp"

#include <cassert>
#include <filesystem>
#include <memory>

#include "main_thread.hpp"

namespace zanvek {

namespace {

// Extensions come without their dot: "csv" becomes the pattern "*.csv". With no filters the
// chooser shows all files.
void add_filters(GtkFileChooser* chooser, const std::vector<FileFilter>& filters) {
  for (const auto& filter : filters) {
    GtkFileFilter* gtk_filter = gtk_file_filter_new();
    gtk_file_filter_set_name(gtk_filter, filter.name.c_str());
    for (const auto& extension : filter.extensions) {
      gtk_file_filter_add_pattern(gtk_filter, ("*." + extension).c_str());
    }
    gtk_file_chooser_add_filter(chooser, gtk_filter);  // takes the floating reference
  }
}

// Connects `on_response` to the dialog's one answer; the dialog is destroyed
// after the callback, and the callback freed with the dialog.
template <typename Callback>
void on_response(GtkWidget* dialog, Callback callback) {
  // On the heap because the answer comes after this function has returned.
  auto* closure = new Callback(std::move(callback));
  g_signal_connect_data(
      dialog, "response",
      G_CALLBACK(+[](GtkDialog* self, gint response, gpointer data) {
        (*static_cast<Callback*>(data))(self, response);
        // Must follow the callback, which may still read the chosen files from the dialog.
        gtk_widget_destroy(GTK_WIDGET(self));
      }),
      closure, [](gpointer data, GClosure*) { delete static_cast<Callback*>(data); }, GConnectFlags(0));
}

std::vector<std::string> chosen_files(GtkFileChooser* chooser) {
  std::vector<std::string> paths;
  // The caller owns both the list and each name in it, so the names are freed one by one and the
  // list after them. Files without a local path are left out by GTK.
  GSList* files = gtk_file_chooser_get_filenames(chooser);
  for (GSList* item = files; item; item = item->next) {
    paths.emplace_back(static_cast<char*>(item->data));
    g_free(item->data);
  }
  g_slist_free(files);
  return paths;
}

// Without a default label, compilers can warn about a kind that is not handled; info shares the
// final return.
GtkMessageType message_type(MessageKind kind) {
  switch (kind) {
    case MessageKind::warning:
      return GTK_MESSAGE_WARNING;
    case MessageKind::error:
      return GTK_MESSAGE_ERROR;
    case MessageKind::info:
      break;
  }
  return GTK_MESSAGE_INFO;
}

}  // namespace

// Takes the weak pointer off a window that lives on; GLib would otherwise write null into this
// freed object later.
GtkDialogs::~GtkDialogs() { set_parent(nullptr); }

void GtkDialogs::set_parent(GtkWindow* parent) {
  assert(on_main_thread());
  // GLib holds the address of parent_, so the old window's registration must go before the field
  // changes. If that window was destroyed first, parent_ is already null and there is nothing to
  // remove.
  if (parent_) g_object_remove_weak_pointer(G_OBJECT(parent_), reinterpret_cast<gpointer*>(&parent_));
  parent_ = parent;
  if (parent_) g_object_add_weak_pointer(G_OBJECT(parent_), reinterpret_cast<gpointer*>(&parent_));
}

void GtkDialogs::save(SaveDialogRequest request, SaveDone done) {
  // `this` can be captured bare: the token is checked on the main thread, where this object is
  // also destroyed, so it cannot go between the check and the work. parent_ is read when the
  // dialog is built, not when it is requested.
  post_while_alive(lifeline_.token(), [this, request = std::move(request), done = std::move(done)]() mutable {
    GtkWidget* dialog = gtk_file_chooser_dialog_new(request.title.c_str(), parent_, GTK_FILE_CHOOSER_ACTION_SAVE,
                                                    "_Annuler", GTK_RESPONSE_CANCEL, "_Enregistrer",
                                                    GTK_RESPONSE_ACCEPT, nullptr);
    auto* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    const std::filesystem::path proposed(request.default_path);
    // "/home/u/report.csv" opens /home/u with "report.csv" as the name; "report.csv" alone sets
    // just the name, and an empty path sets neither.
    if (proposed.has_parent_path() && proposed.is_absolute()) {
      gtk_file_chooser_set_current_folder(chooser, proposed.parent_path().c_str());
    }
    if (proposed.has_filename()) gtk_file_chooser_set_current_name(chooser, proposed.filename().c_str());
    add_filters(chooser, request.filters);
    on_response(dialog, [done = std::move(done)](GtkDialog* self, gint response) mutable {
      // Cancel, Escape and closing the dialog all end here.
      if (response != GTK_RESPONSE_ACCEPT) return done(std::nullopt);
      auto files = chosen_files(GTK_FILE_CHOOSER(self));
      // An accepted choice may still have no local path; it then counts as cancelled.
      done(files.empty() ? std::nullopt : std::optional<std::string>(files.front()));
    });
    // Modal but not blocking: gtk_widget_show returns at once, unlike gtk_dialog_run, which runs a
    // loop of its own.
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    gtk_widget_show(dialog);
  });
}

void GtkDialogs::open(OpenDialogRequest request, OpenDone done) {
  post_while_alive(lifeline_.token(), [this, request = std::move(request), done = std::move(done)]() mutable {
    const auto action = request.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN;
    GtkWidget* dialog = gtk_file_chooser_dialog_new(request.title.c_str(), parent_, action, "_Annuler",
                                                    GTK_RESPONSE_CANCEL, "_Ouvrir", GTK_RESPONSE_ACCEPT, nullptr);
    auto* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_file_chooser_set_select_multiple(chooser, request.multiple);
    add_filters(chooser, request.filters);
    on_response(dialog, [done = std::move(done)](GtkDialog* self, gint response) mutable {
      // An empty list stands for a cancelled choice, for files and folders alike.
      done(response == GTK_RESPONSE_ACCEPT ? chosen_files(GTK_FILE_CHOOSER(self)) : std::vector<std::string>{});
    });
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    gtk_widget_show(dialog);
  });
}

void GtkDialogs::message(MessageRequest request, MessageDone done) {
  post_while_alive(lifeline_.token(), [this, request = std::move(request), done = std::move(done)]() mutable {
    // The text goes through "%s", so a percent sign in it, as in "50% done", is shown and not read
    // as a format.
    GtkWidget* dialog =
        gtk_message_dialog_new(parent_, GTK_DIALOG_MODAL, message_type(request.kind),
                               request.ok_cancel ? GTK_BUTTONS_OK_CANCEL : GTK_BUTTONS_OK, "%s", request.message.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), request.title.c_str());
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    // Closing the box counts as Cancel.
    on_response(dialog,
                [done = std::move(done)](GtkDialog*, gint response) mutable { done(response == GTK_RESPONSE_OK); });
    gtk_widget_show(dialog);
  });
}

}  // namespace zanvek
