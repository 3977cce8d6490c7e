#pragma once

#include <webkit2/webkit2.h>

namespace zanvek {

// The interface is French whatever the machine's locale. Called before GTK
// starts: the process, and the web view's processes that inherit its
// environment, run in French when the machine has the French locale (dates
// read day/month/year, WebKit's own messages and GTK's dialogs in French);
// without it they quietly keep the machine's locale.
void use_french_locale();

// The web view's preferred languages (navigator.language, the format of date
// fields), before its first page loads.
void prefer_french(WebKitWebContext* context);

}  // namespace zanvek
