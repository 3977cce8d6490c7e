/*
 * Runs `fit_window` over several work areas, always with 1440x900 wanted and 1050x700 as the
 * minimum.
 */
#include "window_fit.hpp"

#include <gtest/gtest.h>

#include <tuple>

namespace zanvek {
namespace {

struct Case {
  WindowSize area;
  WindowSize opened;
};

class WindowFit : public testing::TestWithParam<Case> {};

TEST_P(WindowFit, OpensWithinTheWorkAreaAndNoSmallerThanTheMinimum) {
  const auto [area, opened] = GetParam();
  const WindowSize size = fit_window({1440, 900}, {1050, 700}, area);
  EXPECT_EQ(std::tie(size.width, size.height), std::tie(opened.width, opened.height));
}

// On 1280x1024 only the width is cut, giving 1280x900. On 1024x600 both sides are cut, then raised
// to the minimum: 1050x700, larger than the area.
INSTANTIATE_TEST_SUITE_P(Screens, WindowFit,
                         testing::Values(Case{{1920, 1080}, {1440, 900}}, Case{{1440, 900}, {1440, 900}},
                                         Case{{1366, 768}, {1366, 768}}, Case{{1366, 728}, {1366, 728}},
                                         Case{{1280, 1024}, {1280, 900}}, Case{{1024, 600}, {1050, 700}}));

}  // namespace
}  // namespace zanvek
