/*
 * Turns a fetched page into one line of plain text and reads amounts out of it. capture_number
 * finds a match, keeps the digits of its first group and converts them; a failure at any of these
 * steps gives nullopt instead of a number.
 */
#include "source_text.hpp"

#include <charconv>
#include <cmath>

#include "text_pattern.hpp"
#include "utf8_text.hpp"

namespace zanvek::rates {

namespace {

std::string replace_literal(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  std::size_t copied = 0;
  for (std::size_t at = text.find(from); at != std::string_view::npos; at = text.find(from, copied)) {
    out.append(text.substr(copied, at - copied));
    out.append(to);
    copied = at + from.size();
  }
  out.append(text.substr(copied));
  return out;
}

}  // namespace

// The page must be valid UTF-8, because on other input the tag pattern finds nothing and the tags
// stay. Tags become a space, not nothing, so that "<td>12</td><td>34</td>" reads "12 34" and not
// "1234".
std::string html_to_text(std::string_view page_body) {
  static constexpr std::string_view kTag = "<[^>]+>";
  const auto tag = TextPattern::compile(kTag);
  const std::string untagged = tag ? tag->replace_all(page_body, " ") : std::string(page_body);
  const std::string spaced = replace_literal(untagged, "&nbsp;", " ");

  std::string text;
  for (const auto word : split_white_space(spaced)) {
    if (!text.empty()) text.push_back(' ');
    text.append(word);
  }
  return text;
}

// Group separators vanish, so "350 000" gives "350000". A decimal comma vanishes too: "1,5" gives
// "15".
std::string digits_only(std::string_view text) {
  std::string digits;
  for (const char c : text) {
    if (c >= '0' && c <= '9') digits.push_back(c);
  }
  return digits;
}

std::optional<double> number_from_digits(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // A run of 400 digits exceeds the range of double and sets error; the end check refuses input
  // with anything after the number, such as "12a".
  if (error != std::errc{} || end != digits.data() + digits.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<double> capture_number(std::string_view pattern, std::string_view text) {
  const auto compiled = TextPattern::compile(pattern);
  if (!compiled) return std::nullopt;
  const auto match = compiled->find(text);
  // groups[0] is capture group 1; the list is empty when the pattern has no group at all.
  if (!match || match->groups.empty() || !match->groups[0]) return std::nullopt;
  return number_from_digits(digits_only(*match->groups[0]));
}

}  // namespace zanvek::rates
