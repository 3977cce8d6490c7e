#pragma once

#include <string>
#include <string_view>

#include "error_text.hpp"

namespace zanvek::rates {

// The text of every page of the PDF held in `bytes`, in reading order, pages
// separated by a line break; or the extractor's description of the failure.
Outcome<std::string> pdf_text(std::string_view bytes);

}  // namespace zanvek::rates
