#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zanvek::rates {

// A fetched page as plain text: tags and "&nbsp;" become spaces, white space
// runs become one plain space, no space at either end.
std::string html_to_text(std::string_view page_body);

// The ASCII digits of `text`, in order.
std::string digits_only(std::string_view text);

// The digits of `digits` as a number; nullopt when empty or too long to be a
// finite double, since an infinite amount must never reach a payslip.
std::optional<double> number_from_digits(std::string_view digits);

// The digits of capture group 1 of the first match of `pattern` in `text`,
// read as a number; nullopt for a pattern that does not compile, no match, a
// group that took no part or held no digit.
std::optional<double> capture_number(std::string_view pattern, std::string_view text);

}  // namespace zanvek::rates
