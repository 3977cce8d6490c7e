#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "embedded_assets.hpp"

namespace zanvek {

const AssetEntry* find_asset_entry(const EmbeddedAssets& assets, std::string_view path);

// The plain bytes of the file at exactly `path`; none when absent or damaged.
std::optional<std::string> get_embedded_asset(const EmbeddedAssets& assets, std::string_view path);

struct ResolvedAsset {
  std::string bytes;
  std::string content_type;
};

struct AssetNotFound {
  std::string path;
};

// What to serve for a request path: the file, else the page names' fallbacks,
// else the start page.
std::variant<ResolvedAsset, AssetNotFound> resolve_asset_with_fallbacks(const EmbeddedAssets& assets,
                                                                        std::string_view request_path);

struct AppResponse {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
};

// Answers one request of the web view for a URL on the application's origin.
AppResponse serve_app_protocol_request(const EmbeddedAssets& assets, std::string_view url);

}  // namespace zanvek
