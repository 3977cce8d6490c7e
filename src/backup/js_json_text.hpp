#pragma once

#include <string>

namespace zanvek {

// JSON numbers exactly as the page's JSON.stringify writes them, so that a file
// made here is the file the page used to make (strings: services/json_string.hpp).

// The shortest decimal form that reads back to the same double, laid
// out as ECMAScript's Number to string does (no ".0", exponents from 1e21 up and
// below 1e-6, "e+21"/"e-7"); -0 as 0; infinities as null.
void append_js_number(std::string& out, double value);

}  // namespace zanvek
