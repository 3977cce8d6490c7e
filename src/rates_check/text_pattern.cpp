#include "text_pattern.hpp"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace zanvek::rates {

namespace {

struct MatchDataFree {
  void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};
using MatchData = std::unique_ptr<pcre2_match_data, MatchDataFree>;

// Where to look next after an empty match: one whole character further on.
std::size_t after_empty_match(std::string_view subject, std::size_t at) {
  ++at;
  while (at < subject.size() && (static_cast<unsigned char>(subject[at]) & 0xC0) == 0x80) ++at;
  return at;
}

// The patterns mean by "\s" the characters with the Unicode White_Space
// property, the same set the texts are cut into words at. PCRE2's own "\s"
// also takes U+180E, which would let it join digit runs that are no amount.
std::string with_unicode_white_space(std::string_view pattern) {
  std::string out;
  out.reserve(pattern.size());
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '\\' || i + 1 == pattern.size()) {
      out.push_back(pattern[i]);
    } else if (pattern[i + 1] == 's' || pattern[i + 1] == 'S') {
      out.append(pattern[i + 1] == 's' ? "\\p{White_Space}" : "\\P{White_Space}");
      ++i;
    } else {
      out.append(pattern.substr(i, 2));
      ++i;
    }
  }
  return out;
}

}  // namespace

void TextPattern::CodeFree::operator()(pcre2_code* code) const { pcre2_code_free(code); }

TextPattern::TextPattern(pcre2_code* code) : code_(code) {}

std::optional<TextPattern> TextPattern::compile(std::string_view pattern) {
  const std::string source = with_unicode_white_space(pattern);
  int error_code = 0;
  PCRE2_SIZE error_offset = 0;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(source.data()), source.size(),
                                   PCRE2_UTF | PCRE2_UCP, &error_code, &error_offset, nullptr);
  if (code == nullptr) return std::nullopt;
  return TextPattern(code);
}

std::optional<PatternMatch> TextPattern::find(std::string_view subject, std::size_t from) const {
  return search(subject, from, false);
}

std::optional<PatternMatch> TextPattern::search(std::string_view subject, std::size_t from, bool checked) const {
  if (from > subject.size()) return std::nullopt;
  MatchData data(pcre2_match_data_create_from_pattern(code_.get(), nullptr));
  if (!data) return std::nullopt;
  const int count = pcre2_match(code_.get(), reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), from,
                                checked ? PCRE2_NO_UTF_CHECK : 0, data.get(), nullptr);
  // No match, a limit of the engine or a bad subject: all count as no match.
  if (count <= 0) return std::nullopt;

  std::uint32_t group_count = 0;
  pcre2_pattern_info(code_.get(), PCRE2_INFO_CAPTURECOUNT, &group_count);
  const PCRE2_SIZE* offsets = pcre2_get_ovector_pointer(data.get());
  PatternMatch match;
  match.start = offsets[0];
  match.end = offsets[1];
  for (std::uint32_t group = 1; group <= group_count; ++group) {
    const PCRE2_SIZE begin = offsets[2 * group];
    const PCRE2_SIZE end = offsets[2 * group + 1];
    if (static_cast<int>(group) >= count || begin == PCRE2_UNSET) {
      match.groups.emplace_back(std::nullopt);
    } else {
      match.groups.emplace_back(subject.substr(begin, end - begin));
    }
  }
  return match;
}

std::vector<PatternMatch> TextPattern::find_all(std::string_view subject) const {
  std::vector<PatternMatch> matches;
  std::size_t from = 0;
  // The first search validates the whole subject; the next ones start on
  // character boundaries of the same subject and need not do it again.
  while (auto match = search(subject, from, !matches.empty())) {
    from = match->end > match->start ? match->end : after_empty_match(subject, match->end);
    matches.push_back(std::move(*match));
    if (from > subject.size()) break;
  }
  return matches;
}

std::string TextPattern::replace_all(std::string_view subject, std::string_view replacement) const {
  std::string out;
  out.reserve(subject.size());
  std::size_t copied = 0;
  for (const auto& match : find_all(subject)) {
    out.append(subject.substr(copied, match.start - copied));
    out.append(replacement);
    copied = match.end;
  }
  out.append(subject.substr(copied));
  return out;
}

}  // namespace zanvek::rates
