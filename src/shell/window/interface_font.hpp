#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace zanvek {

// The system's own fontconfig file, which ours includes.
std::filesystem::path system_font_config();

// The fontconfig configuration of our processes: the system's own, with
// "Segoe UI", the interface's first face, accepting Arial where it is missing.
// The page then finds its face at the first lookup instead of the second,
// and draws with the same face as before.
std::string interface_font_config(const std::filesystem::path& system_config);

// Writes that configuration into `folder` and points FONTCONFIG_FILE at it,
// for this process and the web view's, before GTK starts. Leaves a machine
// whose fontconfig is already chosen through its environment as it is.
// Returns why it could not, or nothing.
std::optional<std::string> alias_interface_font(const std::filesystem::path& folder);

}  // namespace zanvek
