#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace zanvek {

// Keeps the web view on the interface the shell loaded: no other origin, no
// new window, no reload and no move through history, whoever asks (page,
// keyboard, mouse buttons); the web view's own context menu is off. Only the
// shell loads a page, at start and after the page's process died.
void lock_page(GtkWidget* window, WebKitWebView* view);

}  // namespace zanvek
