#include "json_value_description.hpp"

#include <array>
#include <charconv>
#include <cstdio>
#include <string_view>

namespace zanvek {

namespace {

// The fewest significant digits that read back as the same double, laid out
// without an exponent (1e300 is a 1 and 300 zeros), with ".0" after an
// integral value so it cannot be taken for an integer. Writing the value out in
// fixed notation directly would give the exact binary value's digits instead.
std::string describe_double(double value) {
  std::array<char, 32> shortest{};
  const auto written =
      std::to_chars(shortest.data(), shortest.data() + shortest.size(), value, std::chars_format::scientific);
  const std::string_view scientific(shortest.data(), written.ptr);
  const auto exponent_mark = scientific.find('e');
  std::string_view mantissa = scientific.substr(0, exponent_mark);
  int exponent = 0;
  std::from_chars(scientific.data() + exponent_mark + 1 + (scientific[exponent_mark + 1] == '+' ? 1 : 0),
                  scientific.data() + scientific.size(), exponent);

  std::string text;
  if (mantissa.front() == '-') {
    text += '-';
    mantissa.remove_prefix(1);
  }
  std::string digits;
  for (const char c : mantissa) {
    if (c != '.') digits += c;
  }
  // How many digits stand before the decimal point.
  const long whole = static_cast<long>(exponent) + 1;
  const long count = static_cast<long>(digits.size());
  if (whole <= 0) {
    text += "0." + std::string(static_cast<std::size_t>(-whole), '0') + digits;
  } else if (whole >= count) {
    text += digits + std::string(static_cast<std::size_t>(whole - count), '0') + ".0";
  } else {
    text += digits.substr(0, static_cast<std::size_t>(whole)) + "." + digits.substr(static_cast<std::size_t>(whole));
  }
  return text;
}

void append_escape(std::string& quoted, unsigned code_point) {
  std::array<char, 12> escape{};
  std::snprintf(escape.data(), escape.size(), "\\u{%x}", code_point);
  quoted += escape.data();
}

// Control characters (C0, DEL and the C1 range U+0080 to U+009F) are escaped
// so that the text shows what the page really sent.
std::string quote_text(std::string_view text) {
  std::string quoted = "\"";
  for (std::size_t index = 0; index < text.size(); ++index) {
    const char c = text[index];
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"': quoted += "\\\""; break;
      case '\\': quoted += "\\\\"; break;
      case '\n': quoted += "\\n"; break;
      case '\r': quoted += "\\r"; break;
      case '\t': quoted += "\\t"; break;
      default:
        if (byte < 0x20 || byte == 0x7f) {
          append_escape(quoted, byte);
        } else if (byte == 0xc2 && index + 1 < text.size() && static_cast<unsigned char>(text[index + 1]) < 0xa0) {
          // In UTF-8 the C1 controls are 0xC2 followed by 0x80 to 0x9F.
          append_escape(quoted, static_cast<unsigned char>(text[++index]));
        } else {
          quoted += c;
        }
    }
  }
  quoted += '"';
  return quoted;
}

}  // namespace

std::string describe_json_value(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return value.get<bool>() ? "boolean `true`" : "boolean `false`";
    case nlohmann::json::value_t::number_unsigned: return "integer `" + std::to_string(value.get<std::uint64_t>()) + "`";
    case nlohmann::json::value_t::number_integer: return "integer `" + std::to_string(value.get<std::int64_t>()) + "`";
    case nlohmann::json::value_t::number_float: return "floating point `" + describe_double(value.get<double>()) + "`";
    case nlohmann::json::value_t::string: return "string " + quote_text(value.get_ref<const std::string&>());
    case nlohmann::json::value_t::array: return "sequence";
    case nlohmann::json::value_t::object: return "map";
    case nlohmann::json::value_t::binary: return "byte array";
    case nlohmann::json::value_t::discarded: break;
  }
  return "unknown value";
}

}  // namespace zanvek
