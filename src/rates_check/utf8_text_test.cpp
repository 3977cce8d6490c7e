/*
 * Pins down how malformed bytes are replaced, that utf8_failure yields valid UTF-8, and where text
 * is split.
 */
#include "utf8_text.hpp"

#include <gtest/gtest.h>

#include "error_text.hpp"

#include <vector>

namespace zanvek::rates {
namespace {

TEST(Utf8Text, InvalidSequencesBecomeReplacementCharacters) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"caf\xe9 cr\xe8me", "caf\uFFFD cr\uFFFDme"},
      {"\xe2\x82", "\uFFFD"},
      {"a\xc3(", "a\uFFFD("},
      {"\xf0\x80\x80", "\uFFFD\uFFFD\uFFFD"},
      {"\xed\xa0\x80", "\uFFFD\uFFFD\uFFFD"},
      {"\xff\xfe", "\uFFFD\uFFFD"},
      {"é€😀", "é€😀"},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(to_valid_utf8(bytes), text) << bytes;
}

TEST(Utf8Text, ErrorTextsAreAlwaysValidUtf8) {
  EXPECT_EQ(utf8_failure("Could not resolve host: caf\xe9.mg").text, "Could not resolve host: caf\uFFFD.mg");
  EXPECT_EQ(utf8_failure("Le barème IRSA n’a pas été retrouvé").text, "Le barème IRSA n’a pas été retrouvé");
}

TEST(Utf8Text, SplitsOnEveryUnicodeWhiteSpace) {
  // Mixes ASCII white space with no-break, ideographic and line separators.
  const auto words = split_white_space(" a\u00a0b\u202fc \t d\u0085e\u3000\u2028f\n");
  EXPECT_EQ(words, (std::vector<std::string_view>{"a", "b", "c", "d", "e", "f"}));
  EXPECT_TRUE(split_white_space(" \u00a0 ").empty());
}

}  // namespace
}  // namespace zanvek::rates
