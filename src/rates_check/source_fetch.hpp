#pragma once

#include <array>
#include <string>

#include "check_setup.hpp"
#include "error_text.hpp"

namespace zanvek::rates {

using SourceBodies = std::array<std::string, kRatesSources.size()>;

// The bodies of the sources, fetched strictly one after another with one new
// client: pages as UTF-8 text (invalid bytes replaced), the document as bytes.
// The first failure ends it and no later source is asked for.
Outcome<SourceBodies> fetch_sources(const CheckSetup& setup);

}  // namespace zanvek::rates
