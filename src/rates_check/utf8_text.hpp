#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zanvek::rates {

// The bytes as UTF-8, each maximal invalid sequence replaced by one U+FFFD.
// Web pages arrive in whatever charset they declare, and error texts may quote
// server bytes; both must become valid UTF-8 before anything else reads them.
std::string to_valid_utf8(std::string_view bytes);

// Pieces of `text` between runs of Unicode White_Space, empty pieces dropped.
// `text` must be valid UTF-8; the views point into it.
std::vector<std::string_view> split_white_space(std::string_view text);

}  // namespace zanvek::rates
