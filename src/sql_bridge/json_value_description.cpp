#include "json_value_description.hpp"

#include <array>
#include <charconv>
#include <cstdio>
#include <string_view>

namespace zanvek {

namespace {

// Shortest decimal that reads back as the same double, never in exponent
// form, with ".0" after an integral value so it cannot be taken for an integer.
std::string describe_double(double value) {
  std::array<char, 400> digits{};
  const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed);
  std::string text(digits.data(), written.ptr);
  if (text.find('.') == std::string::npos) text += ".0";
  return text;
}

std::string quote_text(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"': quoted += "\\\""; break;
      case '\\': quoted += "\\\\"; break;
      case '\n': quoted += "\\n"; break;
      case '\r': quoted += "\\r"; break;
      case '\t': quoted += "\\t"; break;
      default:
        if (byte < 0x20 || byte == 0x7f) {
          std::array<char, 12> escape{};
          std::snprintf(escape.data(), escape.size(), "\\u{%x}", byte);
          quoted += escape.data();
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
