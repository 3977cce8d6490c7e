#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct pcre2_real_code_8;

namespace zanvek::rates {

struct PatternMatch {
  std::size_t start = 0;
  std::size_t end = 0;
  // Capture groups from 1 on; nullopt for a group that took no part.
  std::vector<std::optional<std::string_view>> groups;
};

// A PCRE2 pattern compiled for UTF-8 with Unicode properties, so that \s
// (exactly the White_Space characters), \b and caseless matching follow
// Unicode rather than ASCII. A match that runs into one of the engine's
// limits is treated as no match: a refusal is always safer than a guessed rate.
class TextPattern {
 public:
  // nullopt when the pattern does not compile.
  static std::optional<TextPattern> compile(std::string_view pattern);

  // The leftmost match starting at or after byte `from` of `subject`, which
  // must be valid UTF-8; the views of the match point into `subject`.
  std::optional<PatternMatch> find(std::string_view subject, std::size_t from = 0) const;

  // Every match from left to right without overlap.
  std::vector<PatternMatch> find_all(std::string_view subject) const;

  // `subject` with every match replaced by `replacement`.
  std::string replace_all(std::string_view subject, std::string_view replacement) const;

 private:
  struct CodeFree {
    void operator()(pcre2_real_code_8* code) const;
  };
  explicit TextPattern(pcre2_real_code_8* code);
  // One search; `checked` says the subject's UTF-8 has already been validated,
  // so successive searches stay linear in the subject's length.
  std::optional<PatternMatch> search(std::string_view subject, std::size_t from, bool checked) const;
  std::unique_ptr<pcre2_real_code_8, CodeFree> code_;
};

}  // namespace zanvek::rates
