#pragma once

#include <string>

namespace zanvek {

// Who made a call: the page's origin and the labels of its window and web view.
struct CallOrigin {
  std::string origin;  // e.g. "zanvek://localhost"
  std::string window_label;
  std::string webview_label;
};

}  // namespace zanvek
