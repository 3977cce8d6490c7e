#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zanvek::rates {

// Bracket rate in whole percent -> the amount in Ariary that ends the bracket.
using BracketMap = std::map<std::uint32_t, double>;

// Index of the first word whose digits are exactly "350000", the first limit
// the scale has always started with.
std::optional<std::size_t> find_irsa_anchor_word(const std::vector<std::string_view>& words);

// Words [first, end) around the anchor: up to 80 before it, up to 179 after.
struct WordRange {
  std::size_t first = 0;
  std::size_t end = 0;
};
WordRange irsa_window(std::size_t anchor, std::size_t word_count);

// The words of `range` joined with single spaces.
std::string join_words(const std::vector<std::string_view>& words, WordRange range);

// The first amount of at least 100000 found before each rate of the scale.
BracketMap extract_irsa_brackets(std::string_view text);

}  // namespace zanvek::rates
