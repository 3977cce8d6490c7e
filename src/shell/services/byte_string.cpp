/*
 * Turns UTF-8 text back into one byte per character, stopping at the first character that doesn't
 * fit.
 */
#include "byte_string.hpp"

namespace zanvek {

std::optional<std::vector<std::uint8_t>> bytes_of_byte_string(std::string_view utf8) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size(); ++at) {
    const auto lead = static_cast<std::uint8_t>(utf8[at]);
    if (lead < 0x80) {
      bytes.push_back(lead);
      continue;
    }
    // Characters 128 to 255 are the two-byte sequences led by C2 or C3.
    if ((lead != 0xC2 && lead != 0xC3) || at + 1 >= utf8.size()) return std::nullopt;
    const auto next = static_cast<std::uint8_t>(utf8[++at]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    // Joins the low bits of both: C3 A9 gives (3 << 6) | 0x29 = 0xE9.
    bytes.push_back(static_cast<std::uint8_t>(((lead & 0x1F) << 6) | (next & 0x3F)));
  }
  return bytes;
}

}  // namespace zanvek
