/*
 * Checks the ASCII rewrite by exact output for chosen inputs and by parsing its output back to the
 * value it came from.
 */
#include "json_string.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zanvek {
namespace {

std::string ascii(std::string_view json) {
  std::string out;
  append_ascii_json(out, json);
  return out;
}

TEST(AsciiJson, WritesEveryOtherCharacterAsAnEscape) {
  struct Case {
    std::string_view json;
    std::string_view expected;
  };
  // Broken bytes are replaced one for one: the two bytes of a cut-off character give two U+FFFD.
  // The split literals keep a hex escape from swallowing the digits that follow it.
  const Case cases[] = {
      {R"({"n":[1,2.5,null,true],"t":"a\"b"})", R"({"n":[1,2.5,null,true],"t":"a\"b"})"},
      {R"(["Paracétamol","Boîte"])", R"(["Parac\u00e9tamol","Bo\u00eete"])"},
      {"[\"l\xe2\x80\x99\xc3\xa9t\xc3\xa9\",\"5\xe2\x80\xaf" "000\"]", R"(["l\u2019\u00e9t\u00e9","5\u202f000"])"},
      {"\"\xf0\x9f\x98\x80\"", R"("\ud83d\ude00")"},
      {"\"a\xff" "b\"", R"("a\ufffdb")"},
      {"\"\xe2\x80\"", R"("\ufffd\ufffd")"},
  };
  for (const auto& [json, expected] : cases) EXPECT_EQ(ascii(json), expected) << json;
}

TEST(AsciiJson, ReadsBackAsTheSameValue) {
  const auto value = nlohmann::json::parse(R"({"nom":"Crème l’été 😀","prix":[1250.5,-3]})");
  const auto text = ascii(value.dump());
  // The round trip alone would also pass with the bytes left as they were.
  for (const char c : text) EXPECT_LT(static_cast<unsigned char>(c), 0x80);
  EXPECT_EQ(nlohmann::json::parse(text), value);
}

}  // namespace
}  // namespace zanvek
