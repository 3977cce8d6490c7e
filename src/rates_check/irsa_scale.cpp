/*
 * Reads a bracket scale out of loose text in separate steps: find the anchor word, take a window
 * of words around it, join them, then match amounts with rates. The steps share no state; the
 * anchor index and word range carry the position between them.
 */
#include "irsa_scale.hpp"

#include <algorithm>
#include <charconv>

#include "source_text.hpp"
#include "text_pattern.hpp"

namespace zanvek::rates {

namespace {
constexpr std::size_t kWordsBeforeAnchor = 80;
constexpr std::size_t kWordsFromAnchor = 180;
constexpr double kSmallestBracketAmount = 100000;
}  // namespace

std::optional<std::size_t> find_irsa_anchor_word(const std::vector<std::string_view>& words) {
  const auto anchor =
      std::find_if(words.begin(), words.end(), [](std::string_view word) { return digits_only(word) == "350000"; });
  if (anchor == words.end()) return std::nullopt;
  return static_cast<std::size_t>(anchor - words.begin());
}

WordRange irsa_window(std::size_t anchor, std::size_t word_count) {
  // The test keeps the unsigned subtraction from wrapping: anchor 30 starts at 0, anchor 100 at
  // 20.
  const std::size_t first = anchor > kWordsBeforeAnchor ? anchor - kWordsBeforeAnchor : 0;
  return {first, std::min(anchor + kWordsFromAnchor, word_count)};
}

std::string join_words(const std::vector<std::string_view>& words, WordRange range) {
  std::string text;
  for (std::size_t i = range.first; i < range.end; ++i) {
    if (i > range.first) text.push_back(' ');
    text.append(words[i]);
  }
  return text;
}

BracketMap extract_irsa_brackets(std::string_view text) {
  static constexpr std::string_view kBracket =
      R"((?i)([0-9][0-9\s\.]{3,})\s*(?:Ar|ariary)?[^%]{0,90}?\b(0|5|10|15|20)\s*%)";
  BracketMap brackets;
  const auto pattern = TextPattern::compile(kBracket);
  // A pattern that fails to compile gives the same empty map as text without brackets.
  if (!pattern) return brackets;
  for (const auto& match : pattern->find_all(text)) {
    const auto amount = number_from_digits(digits_only(match.groups[0].value_or("")));
    const std::string_view rate_text = match.groups[1].value_or("");
    std::uint32_t rate = 0;
    std::from_chars(rate_text.data(), rate_text.data() + rate_text.size(), rate);
    // "350.000 Ar 0 %" stores 350000 under rate 0, while 30.000 falls below the minimum;
    // try_emplace keeps the first amount when a rate comes again.
    if (amount && *amount >= kSmallestBracketAmount) brackets.try_emplace(rate, *amount);
  }
  return brackets;
}

}  // namespace zanvek::rates
