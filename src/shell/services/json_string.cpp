#include "json_string.hpp"

#include <memory>

#include <glib.h>

namespace zanvek {

namespace {

void append_escaped(std::string& out, std::string_view valid) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::size_t plain_from = 0;
  for (std::size_t i = 0; i < valid.size(); ++i) {
    const auto c = static_cast<unsigned char>(valid[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.append(valid, plain_from, i - plain_from);
    plain_from = i + 1;
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += "\\u00";
        out += kHex[c >> 4];
        out += kHex[c & 0xf];
        break;
    }
  }
  out.append(valid, plain_from, valid.size() - plain_from);
}

}  // namespace

void append_json_string(std::string& out, std::string_view text) {
  out += '"';
  if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
    append_escaped(out, text);
  } else {
    const std::unique_ptr<gchar, decltype(&g_free)> valid(
        g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())), &g_free);
    append_escaped(out, valid.get());
  }
  out += '"';
}

}  // namespace zanvek
