/*
 * Takes the shortest digits and the exponent apart, then lays them out by ECMAScript's rules.
 * Non-finite values, zero and the sign are settled first, so the layout sees only positive
 * numbers.
 */
#include "js_json_text.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace zanvek {

void append_js_number(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  // Negative zero compares equal to 0, so it leaves here before a sign is written.
  if (value == 0) {
    out += '0';
    return;
  }
  if (value < 0) {
    out += '-';
    value = -value;
  }
  // Shortest round-trip digits as d.ddde±x.
  char buffer[40];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
  const std::string_view scientific(buffer, static_cast<std::size_t>(end - buffer));
  const auto e = scientific.find('e');
  std::string digits(1, scientific[0]);
  if (e > 1) digits.append(scientific.substr(2, e - 2));
  // How many digits stand before the decimal point: 1.2345678e+04 gives 5, hence 12345.678;
  // 1.8e+03 gives 4, hence 18 and two zeros; 1.234e-06 gives -5, hence five zeros after "0.".
  const int point = std::atoi(std::string(scientific.substr(e + 1)).c_str()) + 1;
  const int count = static_cast<int>(digits.size());
  if (count <= point && point <= 21) {
    out += digits;
    out.append(static_cast<std::size_t>(point - count), '0');
  } else if (0 < point && point <= 21) {
    out.append(digits, 0, static_cast<std::size_t>(point));
    out += '.';
    out.append(digits, static_cast<std::size_t>(point));
  } else if (-6 < point && point <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-point), '0');
    out += digits;
  } else {
    out += digits[0];
    if (count > 1) {
      out += '.';
      out.append(digits, 1);
    }
    out += point - 1 >= 0 ? "e+" : "e-";
    out += std::to_string(std::abs(point - 1));
  }
}

}  // namespace zanvek
