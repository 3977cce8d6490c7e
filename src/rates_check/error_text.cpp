/*
 * Cleans the message before wrapping it as a failure.
 */
#include "error_text.hpp"

#include "utf8_text.hpp"

namespace zanvek::rates {

Failure utf8_failure(std::string_view message) { return Failure{to_valid_utf8(message)}; }

}  // namespace zanvek::rates
