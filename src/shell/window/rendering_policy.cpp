#include "rendering_policy.hpp"

#include <filesystem>
#include <system_error>

namespace zanvek {

namespace {

// A DRM render node (/dev/dri/renderD128, …) is what WebKit draws on with a GPU.
bool has_gpu_render_node() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    if (entry.path().filename().string().starts_with("renderD")) return true;
  }
  return false;
}

}  // namespace

void choose_rendering(WebKitSettings* settings) {
  if (!has_gpu_render_node()) {
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }
}

}  // namespace zanvek
