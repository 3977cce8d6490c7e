/*
 * Converts between bytes and base64 text with GLib, checking the text strictly before it is
 * decoded.
 */
#include "base64.hpp"

#include <glib.h>

namespace zanvek {

namespace {

bool in_alphabet(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// GLib's decoder skips what it does not know; we refuse instead of writing
// something other than what the page meant.
bool well_formed(std::string_view text) {
  if (text.size() % 4 != 0) return false;
  // At most two closing "=" count as padding. "eA==" leaves "eA" to check; "A===" leaves "A=",
  // whose "=" is outside the alphabet, so it is refused.
  std::size_t padding = 0;
  while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
  for (std::size_t i = 0; i < text.size() - padding; ++i) {
    if (!in_alphabet(text[i])) return false;
  }
  return true;
}

}  // namespace

std::string base64_encode(std::string_view bytes) {
  gchar* encoded = g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
  std::string text(encoded);
  g_free(encoded);
  return text;
}

std::optional<std::string> base64_decode(std::string_view text) {
  if (!well_formed(text)) return std::nullopt;
  if (text.empty()) return std::string();
  // GLib reads up to a terminating zero, which a string_view doesn't guarantee.
  const std::string terminated(text);
  gsize length = 0;
  guchar* decoded = g_base64_decode(terminated.c_str(), &length);
  // Built with the length because decoded bytes may contain zeros.
  std::string bytes(reinterpret_cast<const char*>(decoded), length);
  g_free(decoded);
  return bytes;
}

}  // namespace zanvek
