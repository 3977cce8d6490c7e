#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zanvek {

std::string base64_encode(std::string_view bytes);
// Standard alphabet with padding; none for anything else.
std::optional<std::string> base64_decode(std::string_view text);

}  // namespace zanvek
