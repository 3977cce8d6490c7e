#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

#include "app_context.hpp"
#include "event_hub.hpp"
#include "signal_connection.hpp"

namespace zanvek {

// The window of `settings` holding `view`.
GtkWidget* create_app_window(const WindowSettings& settings, const WindowIcon& icon, WebKitWebView* view);

// While the page listens to "close-requested", the close button of `window`
// (labelled `label`) raises that event instead of closing; for as long as the
// returned connection lives.
SignalConnection hold_close_for_page(GtkWidget* window, EventHub& events, std::string label);

}  // namespace zanvek
