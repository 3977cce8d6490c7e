/*
 * Assembles the application's fixed settings, package details, window icon and permissions into
 * one context, and passes the caller's assets through unchanged.
 */
#include "app_context.hpp"

#include "window_icon.hpp"

namespace zanvek {

namespace {

// Settings not assigned here keep the defaults of WindowSettings, so the window is also resizable,
// closable and visible.
WindowSettings main_window() {
  WindowSettings window;
  window.label = "main";
  window.title = "ZANVEK OFFLINE";
  window.url = "index.html";
  window.width = 1440;
  window.height = 900;
  window.min_width = 1050;
  window.min_height = 700;
  window.centered = true;
  return window;
}

}  // namespace

ApplicationContext build_app_context(EmbeddedAssets assets) {
  ApplicationConfiguration config;
  config.product_name = "ZANVEK OFFLINE";
  config.identifier = std::string(kAppIdentifier);
  config.windows = {main_window()};
  config.dev_url = "http://localhost:1420/";
  config.frontend_dist = "../dist";
  config.icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns",
                  "icons/icon.ico"};

  // Must be filled before `config` is moved into the result, because the package name is copied
  // from it.
  PackageInformation package;
  package.name = config.product_name;
  package.version = SemanticVersion{ZANVEK_VERSION_MAJOR, ZANVEK_VERSION_MINOR, ZANVEK_VERSION_PATCH};
  package.authors = "Orvidel";
  package.description = "Gestion de pharmacie 100% hors ligne pour Madagascar";
  package.package_name = "zanvek_offline";

  return ApplicationContext{
      .config = std::move(config),
      .package = std::move(package),
      .default_window_icon = WindowIcon{window_icon_rgba(), kWindowIconSize, kWindowIconSize},
      .permissions = build_permission_set(),
      .assets = assets,
  };
}

}  // namespace zanvek
