#pragma once

#include <webkit2/webkit2.h>

#include "embedded_assets.hpp"
#include "task_runtime.hpp"

namespace zanvek {

// Serves the embedded interface files on the application's own origin, a
// custom scheme registered as secure so that WebCrypto is available. Each
// request is decoded on the run time's workers, never on the main thread.
void register_app_scheme(WebKitWebContext* context, const EmbeddedAssets& assets, TaskRuntime& runtime);

}  // namespace zanvek
