#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "app_context.hpp"
#include "event_hub.hpp"

namespace zanvek {

// The window of `settings` holding `view`. While the page listens to
// "close-requested", the close button raises that event instead of closing.
GtkWidget* create_app_window(const WindowSettings& settings, const WindowIcon& icon, WebKitWebView* view,
                             EventHub& events);

}  // namespace zanvek
