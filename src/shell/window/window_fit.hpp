#pragma once

#include <algorithm>

namespace zanvek {

struct WindowSize {
  int width = 0;
  int height = 0;
};

// The size a window opens at: the size it asks for, no larger than the work
// area of its screen (so that nothing of it opens off screen), and never
// smaller than its minimum, which wins on a screen smaller still.
constexpr WindowSize fit_window(WindowSize wanted, WindowSize minimum, WindowSize area) {
  return {std::max(std::min(wanted.width, area.width), minimum.width),
          std::max(std::min(wanted.height, area.height), minimum.height)};
}

}  // namespace zanvek
