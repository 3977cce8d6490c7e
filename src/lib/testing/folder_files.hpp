#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zanvek::testing {

// The bytes of `file`, empty when it cannot be read.
std::string contents(const std::filesystem::path& file);

// The names in `folder`, sorted: what a test expects to find there and nothing else.
std::vector<std::string> names_in(const std::filesystem::path& folder);

}  // namespace zanvek::testing
