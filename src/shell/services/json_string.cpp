/*
 * Writes JSON text into a caller's string in two ways: quoting raw text as a JSON string, and
 * rewriting finished JSON so that only ASCII bytes remain. Both copy runs of untouched bytes in
 * one append and break a run only where something must be replaced. Quoting first makes the text
 * valid UTF-8, so its escaper can look at single bytes; the ASCII rewrite decodes and checks each
 * character as it goes.
 */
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
    // Bytes from 0x80 up pass as well, so multi-byte characters are copied whole; as signed chars
    // they would be negative and taken for control characters.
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

void append_unicode_escape(std::string& out, unsigned unit) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\u";
  out += kHex[(unit >> 12) & 0xf];
  out += kHex[(unit >> 8) & 0xf];
  out += kHex[(unit >> 4) & 0xf];
  out += kHex[unit & 0xf];
}

}  // namespace

void append_ascii_json(std::string& out, std::string_view json) {
  out.reserve(out.size() + json.size());
  std::size_t plain_from = 0;
  std::size_t i = 0;
  while (i < json.size()) {
    if (static_cast<unsigned char>(json[i]) < 0x80) {
      ++i;
      continue;
    }
    out.append(json, plain_from, i - plain_from);
    const gunichar character =
        g_utf8_get_char_validated(json.data() + i, static_cast<gssize>(json.size() - i));
    if (character == static_cast<gunichar>(-1) || character == static_cast<gunichar>(-2)) {
      append_unicode_escape(out, 0xfffd);
      // Skips a single byte, so a quotation mark right after a cut-off character is still read as
      // itself.
      ++i;
    } else {
      if (character > 0xffff) {
        // U+1F600 less 0x10000 is 0xf600: its upper bits, 0x3d, give d83d and its low ten bits,
        // 0x200, give de00.
        append_unicode_escape(out, 0xd800 + ((character - 0x10000) >> 10));
        append_unicode_escape(out, 0xdc00 + ((character - 0x10000) & 0x3ff));
      } else {
        append_unicode_escape(out, character);
      }
      i = static_cast<std::size_t>(g_utf8_next_char(json.data() + i) - json.data());
    }
    plain_from = i;
  }
  out.append(json, plain_from, json.size() - plain_from);
}

void append_json_string(std::string& out, std::string_view text) {
  out += '"';
  // A NUL byte within the given length also counts as invalid and takes the repair path.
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
