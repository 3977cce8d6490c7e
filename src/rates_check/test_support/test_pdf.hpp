#pragma once

#include <string>
#include <vector>

namespace zanvek::rates::testing {

// A one-page PDF that shows `lines` (UTF-8, Latin-1 characters only) one under
// the other in Helvetica, written byte by byte so that tests need no tool.
std::string text_pdf(const std::vector<std::string>& lines);

}  // namespace zanvek::rates::testing
