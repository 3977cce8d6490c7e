/*
 * Checks the conversion over all 256 byte values and on text it must refuse.
 */
#include "byte_string.hpp"

#include <string>

#include <gtest/gtest.h>

namespace zanvek {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(ByteString, GivesBackEveryByteFromZeroTo255) {
  std::string utf8;
  Bytes all;
  for (int byte = 0; byte < 256; ++byte) {
    all.push_back(static_cast<std::uint8_t>(byte));
    if (byte < 0x80) {
      utf8 += static_cast<char>(byte);
    } else {
      // Encodes the two-byte form by hand: 0xE9 becomes C3 A9.
      utf8 += static_cast<char>(0xC0 | (byte >> 6));
      utf8 += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  EXPECT_EQ(bytes_of_byte_string(utf8), all);
  EXPECT_EQ(bytes_of_byte_string(""), Bytes{});
}

TEST(ByteString, RefusesCharactersPast255AndBrokenSequences) {
  // In order: a character far past 255, a sequence cut off at the end, a lead without its
  // continuation, a lone continuation, and character 256, the first one out of range.
  for (const std::string_view text : {"\xE2\x82\xAC" /* € */, "%PDF\xC3", "\xC3(", "\x80", "\xC4\x80"}) {
    EXPECT_EQ(bytes_of_byte_string(text), std::nullopt) << text;
  }
}

}  // namespace
}  // namespace zanvek
