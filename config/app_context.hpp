#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <string>
#include <vector>

#include "embedded_assets.hpp"
#include "permission_set.hpp"

namespace zanvek {

inline constexpr std::string_view kAppIdentifier = "mg.orvidel.zanvek";
// The application's own origin: a custom scheme registered as secure.
inline constexpr std::string_view kAppScheme = "zanvek";
inline constexpr std::string_view kAppOrigin = "zanvek://localhost";

struct WindowSettings {
  std::string label;
  std::string title;
  std::string url;  // page of the application's own origin
  int width = 0;
  int height = 0;
  int min_width = 0;
  int min_height = 0;
  bool centered = false;
  bool resizable = true;
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  bool decorations = true;
  bool visible = true;
  bool focus = true;
};

struct ApplicationConfiguration {
  std::string product_name;
  std::string identifier;
  std::vector<WindowSettings> windows;
  std::string dev_url;
  std::string frontend_dist;  // relative to config/
  std::vector<std::string> icons;
};

struct SemanticVersion {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
};

struct PackageInformation {
  std::string name;
  SemanticVersion version;
  std::string authors;
  std::string description;
  std::string package_name;
};

// Raw RGBA pixels, rows from the top, kept in the program's constant data.
struct WindowIcon {
  std::span<const std::uint8_t> rgba;
  int width = 0;
  int height = 0;
};

struct ApplicationContext {
  ApplicationConfiguration config;
  PackageInformation package;
  WindowIcon default_window_icon;
  PermissionSet permissions;
  EmbeddedAssets assets;
};

ApplicationContext build_app_context(EmbeddedAssets assets);

}  // namespace zanvek
