#pragma once

#include <charconv>
#include <string>
#include <string_view>

namespace zanvek {

// Appends `text` as a JSON string written as the page's JSON.stringify writes
// it: escapes for the quotation mark, the backslash and the control characters
// only (\b \f \n \r \t or \u00xx); invalid UTF-8 becomes U+FFFD.
void append_json_string(std::string& out, std::string_view text);

// Appends the JSON text `json` with every non-ASCII character written as a
// \u escape (a surrogate pair above U+FFFF; invalid UTF-8 as U+FFFD): the same
// value, in a text a script engine keeps at one byte per character instead of
// two. Non-ASCII bytes can only stand inside strings of a JSON text, so the
// escapes are always in place.
void append_ascii_json(std::string& out, std::string_view json);

// Appends a number as std::to_chars writes it; a double as the shortest text
// that reads back as the same value.
template <typename Number>
void append_json_number(std::string& out, Number value) {
  char buffer[32];
  out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

}  // namespace zanvek
