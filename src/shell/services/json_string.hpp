#pragma once

#include <string>
#include <string_view>

namespace zanvek {

// Appends `text` as a JSON string written as the page's JSON.stringify writes
// it: escapes for the quotation mark, the backslash and the control characters
// only (\b \f \n \r \t or \u00xx); invalid UTF-8 becomes U+FFFD.
void append_json_string(std::string& out, std::string_view text);

}  // namespace zanvek
