/*
 * Checks UTF-8 byte by byte for two users: one replaces malformed sequences, the other cuts text
 * at white space. Both advance by what sequence_length reports, which is at least one byte in
 * either direction, so their loops end on any input.
 */
#include "utf8_text.hpp"

#include <cstdint>

namespace zanvek::rates {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool is_continuation(unsigned char byte, unsigned char low = 0x80, unsigned char high = 0xBF) {
  return byte >= low && byte <= high;
}

// Length of the well-formed sequence at `at`, or the negated number of bytes
// that form its maximal invalid prefix (at least one).
int sequence_length(std::string_view bytes, std::size_t at) {
  const auto lead = static_cast<unsigned char>(bytes[at]);
  if (lead < 0x80) return 1;
  int needed = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  // C0 and C1 could start only overlong forms, and leads above F4 would pass U+10FFFF, so both
  // fall through to the invalid case.
  if (lead >= 0xC2 && lead <= 0xDF) {
    needed = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    needed = 2;
    // The narrowed second byte shuts out overlong forms after E0 and F0, surrogates after ED and
    // values above U+10FFFF after F4.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    needed = 3;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return -1;
  }
  for (int i = 1; i <= needed; ++i) {
    if (at + i >= bytes.size()) return -i;
    const auto byte = static_cast<unsigned char>(bytes[at + i]);
    const bool fits = i == 1 ? is_continuation(byte, low, high) : is_continuation(byte);
    // The byte that does not fit is left out of the count and examined next as a lead: C3 followed
    // by "(" gives -1, so the "(" survives.
    if (!fits) return -i;
  }
  return needed + 1;
}

// Needs a positive length from sequence_length. For E2 82 AC the mask 0x7F >> 3 leaves 2, then
// 0x82, then 0x20AC, the euro sign.
char32_t decode(std::string_view text, std::size_t at, int length) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (length == 1) return lead;
  char32_t value = lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) value = (value << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
  return value;
}

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

}  // namespace

std::string to_valid_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t at = 0;
  while (at < bytes.size()) {
    const int length = sequence_length(bytes, at);
    if (length > 0) {
      out.append(bytes.substr(at, length));
      at += length;
    } else {
      out.append(kReplacement);
      at += -length;
    }
  }
  return out;
}

std::vector<std::string_view> split_white_space(std::string_view text) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    const int length = sequence_length(text, at);
    const int step = length > 0 ? length : -length;
    if (length > 0 && is_white_space(decode(text, at, length))) {
      // start marks the current word, so it equals at when white space follows white space and no
      // empty piece is added.
      if (at > start) pieces.push_back(text.substr(start, at - start));
      start = at + step;
    }
    at += step;
  }
  if (at > start) pieces.push_back(text.substr(start, at - start));
  return pieces;
}

}  // namespace zanvek::rates
