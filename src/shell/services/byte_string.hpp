#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace zanvek {

// The bytes of a byte string (one character of code 0 to 255 per byte) that
// arrives in UTF-8, as the page bridge receives a script's text; none when a
// character is past 255 or the UTF-8 is broken.
std::optional<std::vector<std::uint8_t>> bytes_of_byte_string(std::string_view utf8);

}  // namespace zanvek
