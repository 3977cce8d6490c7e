#pragma once

#include <webkit2/webkit2.h>

#include <string>

#include "embedded_assets.hpp"
#include "task_runtime.hpp"

namespace zanvek {

// Serves the embedded interface files on the application's own origin, a
// custom scheme registered as secure so that WebCrypto is available. Each
// request is decoded on the run time's workers, never on the main thread.
void register_app_scheme(WebKitWebContext* context, const EmbeddedAssets& assets, TaskRuntime& runtime);

// Opens the interface's page `path` ("index.html") at its address on that
// origin, its HTML handed over with the navigation as a plain web view's page
// is: loading it by its address, through the scheme, put the first screen
// about 0.15 s later. Its later files still come through the scheme.
void load_app_page(WebKitWebView* view, const EmbeddedAssets& assets, const std::string& path);

}  // namespace zanvek
