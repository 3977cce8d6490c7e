#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zanvek {

// One file of the built interface, compressed as one Brotli stream.
struct AssetEntry {
  std::string_view path;  // "/assets/index-….js"
  std::span<const std::uint8_t> data;
};

// The table compiled into the program: every file of the interface's build
// output, sorted by path, and the script source hashes ("'sha256-…'").
struct EmbeddedAssets {
  std::span<const AssetEntry> entries;
  std::span<const std::string_view> script_hashes;
};

EmbeddedAssets embedded_interface_assets();

}  // namespace zanvek
