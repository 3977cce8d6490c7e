#include "error_text.hpp"

#include "utf8_text.hpp"

namespace zanvek::rates {

ErrorText make_error_text(std::string_view message) { return ErrorText{to_valid_utf8(message)}; }

}  // namespace zanvek::rates
