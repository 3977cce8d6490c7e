#pragma once

#include <cstdint>
#include <span>

namespace zanvek {

inline constexpr int kWindowIconSize = 32;

// The window icon as 32 × 32 RGBA pixels, rows from the top, from icons/32x32.png.
std::span<const std::uint8_t> window_icon_rgba();

}  // namespace zanvek
