#pragma once

#include <webkit2/webkit2.h>

namespace zanvek {

// Software rendering unless the machine has a GPU: without a render node,
// WebKit's accelerated path runs on a software GL driver in the page process
// (which crashed there under Xvfb) and gains nothing over plain drawing.
void choose_rendering(WebKitSettings* settings);

}  // namespace zanvek
