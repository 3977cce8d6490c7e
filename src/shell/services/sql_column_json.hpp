#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zanvek {

// One column of a result, written to JSON in the shortest of three forms the
// page decodes without parsing a value per cell:
//   {"k":[value,…],"i":"…"}  few distinct values: row r holds the value whose
//                            place in "k" the r-th character of "i" gives, as
//                            its place in kKeyAlphabet; past kKeyAlphabet's
//                            size, two characters per row (the first one
//                            counting kKeyAlphabet's size each);
//   {"j":"…","n":[r,…]}      texts and nulls only: the texts joined by DEL
//                            (U+007F, which no text of the column holds),
//                            rows listed in "n" being null;
//   {"v":[value,…]}          anything else.
// Values are JSON tokens: numbers, null, strings, {"blob":[byte,…]}.
class SqlColumnJson {
 public:
  // Printable ASCII without the quotation mark and the backslash: a key
  // character never needs an escape.
  static constexpr std::string_view kKeyAlphabet =
      " !#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[]^_`abcdefghijklmnopqrstuvwxyz{|}~";

  void add_null();
  void add_text(std::string_view text);
  // A number or a blob, already written as its JSON token.
  void add_token(std::string_view token);

  // What move_to will append, give or take a few bytes.
  std::size_t size() const;

  // Appends the column; the builder is spent.
  void move_to(std::string& out);

 private:
  static constexpr std::size_t kMostKeys = kKeyAlphabet.size() * kKeyAlphabet.size();
  // Rows after which a column of more distinct values than half its rows
  // stops being keyed: it would not come out shorter.
  static constexpr std::size_t kKeyTrial = 4096;

  // Keys the token; false once the column is no longer keyed.
  bool keyed(std::string_view token);
  void stop_keying();
  std::string_view key_at(std::size_t place) const;
  void rehash();
  std::size_t pick_width() const;
  std::size_t keyed_size() const;
  std::size_t body_size() const;
  void stop_joining();
  void append(std::string_view token);

  std::size_t cells_ = 0;
  // The form of the body: the texts joined by DEL with the null rows apart,
  // or a list of values. A keyed column writes its body only if it stops
  // being keyed; until then the sizes of both forms are counted.
  bool joined_ = true;
  std::string body_;
  std::vector<std::size_t> nulls_;
  std::size_t joined_bytes_ = 0;
  std::size_t values_bytes_ = 0;
  bool keyed_ = true;
  std::string keys_;  // the keys' tokens, one after the other
  std::vector<std::uint32_t> key_ends_;
  // Open addressing over the keys: 1 + place of the key, 0 for an empty slot.
  std::vector<std::uint16_t> slots_ = std::vector<std::uint16_t>(256);
  std::vector<std::uint16_t> picks_;  // place of each row's key
  std::string token_;                 // scratch for one text's token
};

}  // namespace zanvek
