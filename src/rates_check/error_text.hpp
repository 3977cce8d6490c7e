#pragma once

#include <string_view>

#include "outcome.hpp"

namespace zanvek::rates {

// The check's failure quoting `message`, made valid UTF-8 so that answering it
// can never fail on bytes quoted from a server or a library.
Failure utf8_failure(std::string_view message);

}  // namespace zanvek::rates
