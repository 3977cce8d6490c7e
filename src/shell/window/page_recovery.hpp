#pragma once

#include <webkit2/webkit2.h>

#include <string>

namespace zanvek {

// When the page's process ends (crash, killed, out of memory) the window
// would stay up with a dead page: the interface is loaded again at
// `restart_uri`, which tells it why, so that it says so and asks for the
// login again. Nothing stored lives in the page.
void reload_when_page_dies(WebKitWebView* view, std::string restart_uri);

}  // namespace zanvek
