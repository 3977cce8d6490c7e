#pragma once

#include <string>
#include <string_view>

namespace zanvek {

// JSON texts exactly as the page's JSON.stringify writes them, so that a file
// made here is the file the page used to make.

// A number: the shortest decimal form that reads back to the same double, laid
// out as ECMAScript's Number to string does (no ".0", exponents from 1e21 up and
// below 1e-6, "e+21"/"e-7"); -0 as 0; infinities as null.
void append_js_number(std::string& out, double value);

// A string: escapes for the quotation mark, the backslash and the control
// characters only (\b \f \n \r \t or \u00xx); invalid UTF-8 replaced by U+FFFD
// as the SQL service does before the page sees a text.
void append_js_string(std::string& out, std::string_view text);

}  // namespace zanvek
