/*
 * Collects a column value by value and settles its form at the end. Values are keyed first: each
 * distinct token is stored once and each row records its place, while the sizes of the other forms
 * are counted. If keying stops paying, stop_keying replays the rows into a body, which is joined
 * text while joined_ holds and a list of values after that. keyed_ and joined_ both start true and
 * never return to true once cleared. move_to compares the sizes and writes the result.
 */
#include "sql_column_json.hpp"

#include <algorithm>

#include "json_string.hpp"

namespace zanvek {

namespace {

// DEL needs no escape in JSON, so a separator costs one byte.
constexpr char kJoin = '\x7f';

// FNV-1a: tokens are a few bytes long, where it beats a general hash.
std::size_t slot_of(std::string_view token, std::size_t slots) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const char c : token) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
  // The mask works as a modulo because the slot count is a power of two: 256 at first, then
  // doubled by rehash.
  return static_cast<std::size_t>(hash ^ (hash >> 32)) & (slots - 1);
}

// Printable ASCII that needs no escape, the common text: written as it is.
bool plain(std::string_view text) {
  for (const char c : text) {
    // Where char is signed, bytes from 0x80 up are negative and fail the first test; where it is
    // unsigned, the last test catches them.
    if (c < 0x20 || c == '"' || c == '\\' || c == kJoin || (c & 0x80) != 0) return false;
  }
  return true;
}

}  // namespace

// Keys lie end to end, so each starts where the one before it ends: with ends 3 and 7, place 1
// covers bytes 3 to 6. The view holds only until keys_ changes.
std::string_view SqlColumnJson::key_at(std::size_t place) const {
  const std::size_t start = place == 0 ? 0 : key_ends_[place - 1];
  return std::string_view(keys_).substr(start, key_ends_[place] - start);
}

void SqlColumnJson::rehash() {
  // A slot depends on the table's size, so every key has to be placed again.
  slots_.assign(slots_.size() * 2, 0);
  for (std::size_t place = 0; place < key_ends_.size(); ++place) {
    auto slot = slot_of(key_at(place), slots_.size());
    while (slots_[slot] != 0) slot = (slot + 1) & (slots_.size() - 1);
    slots_[slot] = static_cast<std::uint16_t>(place + 1);
  }
}

// Writes the body of the rows keyed so far.
void SqlColumnJson::stop_keying() {
  keyed_ = false;
  // append counts the rows again from zero and puts a separator before all but the first.
  cells_ = 0;
  body_.reserve(joined_ ? joined_bytes_ : values_bytes_);
  for (const auto place : picks_) append(key_at(place));
  keys_ = {};
  key_ends_ = {};
  slots_ = {};
  picks_ = {};
}

bool SqlColumnJson::keyed(std::string_view token) {
  if (!keyed_) return false;
  // Joined, a text costs its separator and its characters without the quotes: "ab" is 4 bytes as a
  // token and counts 3. A null counts a flat 8. The text null arrives with its quotes, so it is
  // not mistaken for one.
  joined_bytes_ += (token == "null" ? 8 : token.size() - 1);
  values_bytes_ += token.size() + 1;
  auto slot = slot_of(token, slots_.size());
  // The search ends because rehash keeps at least half of the slots empty.
  while (slots_[slot] != 0) {
    const std::size_t place = slots_[slot] - 1U;
    if (key_at(place) == token) {
      picks_.push_back(static_cast<std::uint16_t>(place));
      ++cells_;
      return true;
    }
    slot = (slot + 1) & (slots_.size() - 1);
  }
  const std::size_t count = key_ends_.size();
  // Tested only when a new value arrives. Keying ends when two characters can number no more keys
  // (93 × 93 = 8649), or when, from 4096 rows on, more than half of them brought a new value: 2049
  // keys at 4096 rows. The token itself is not recorded; on false the caller appends it.
  if (count == kMostKeys || (picks_.size() >= kKeyTrial && count * 2 > picks_.size())) {
    stop_keying();
    return false;
  }
  slots_[slot] = static_cast<std::uint16_t>(count + 1);
  picks_.push_back(static_cast<std::uint16_t>(count));
  ++cells_;
  keys_ += token;
  key_ends_.push_back(static_cast<std::uint32_t>(keys_.size()));
  if (key_ends_.size() * 2 > slots_.size()) rehash();
  return true;
}

// Rewrites the texts joined so far as a list of values.
void SqlColumnJson::stop_joining() {
  joined_ = false;
  // No body exists yet; the flag alone tells stop_keying which form to write.
  if (keyed_) return;
  std::string values;
  values.reserve(body_.size() + 3 * cells_);
  std::size_t start = 0;
  std::size_t next_null = 0;
  for (std::size_t row = 0; row < cells_; ++row) {
    auto end = body_.find(kJoin, start);
    if (end == std::string::npos) end = body_.size();
    if (row > 0) values += ',';
    // A null and an empty text both leave nothing between two separators; only nulls_ tells them
    // apart. It is in row order, so one index follows it.
    if (next_null < nulls_.size() && nulls_[next_null] == row) {
      values += "null";
      ++next_null;
    } else {
      // The text was stored already escaped, so only its quotes are missing.
      values += '"';
      values.append(body_, start, end - start);
      values += '"';
    }
    start = end + 1;
  }
  body_ = std::move(values);
  nulls_ = {};
}

// Adds one value, a JSON token, to the body in its form.
void SqlColumnJson::append(std::string_view token) {
  if (joined_) {
    if (cells_ > 0) body_ += kJoin;
    if (token == "null") {
      nulls_.push_back(cells_);
    } else {
      body_.append(token.substr(1, token.size() - 2));
    }
  } else {
    if (cells_ > 0) body_ += ',';
    body_ += token;
  }
  ++cells_;
}

void SqlColumnJson::add_null() {
  if (!keyed("null")) append("null");
}

void SqlColumnJson::add_text(std::string_view text) {
  const bool is_plain = plain(text);
  // Once keying has ended, a plain text goes straight into the joined body without a token being
  // built.
  if (!keyed_ && joined_ && is_plain) {
    if (cells_ > 0) body_ += kJoin;
    body_ += text;
    ++cells_;
    return;
  }
  token_.clear();
  if (is_plain) {
    token_ += '"';
    token_ += text;
    token_ += '"';
  } else {
    append_json_string(token_, text);
    // plain refuses DEL, so only this branch can meet one. Joining must end before the text is
    // added, or its DEL would read as a separator.
    if (joined_ && text.find(kJoin) != std::string_view::npos) stop_joining();
  }
  if (!keyed(token_)) append(token_);
}

void SqlColumnJson::add_token(std::string_view token) {
  // The joined form has no mark for a number or a blob, so the first one ends it for the whole
  // column.
  if (joined_) stop_joining();
  if (!keyed(token)) append(token);
}

std::size_t SqlColumnJson::pick_width() const { return key_ends_.size() <= kKeyAlphabet.size() ? 1 : 2; }

std::size_t SqlColumnJson::keyed_size() const { return 16 + keys_.size() + key_ends_.size() + pick_width() * picks_.size(); }

std::size_t SqlColumnJson::body_size() const {
  if (keyed_) return 16 + (joined_ ? joined_bytes_ : values_bytes_);
  return 16 + body_.size() + (joined_ ? 8 * nulls_.size() : 0);
}

std::size_t SqlColumnJson::size() const { return keyed_ ? std::min(keyed_size(), body_size()) : body_size(); }

void SqlColumnJson::move_to(std::string& out) {
  // A tie goes to the keyed form, which needs no replay of the rows.
  if (keyed_ && keyed_size() <= body_size()) {
    out += R"({"k":[)";
    for (std::size_t place = 0; place < key_ends_.size(); ++place) {
      if (place > 0) out += ',';
      out += key_at(place);
    }
    out += R"(],"i":")";
    const auto base = kKeyAlphabet.size();
    const auto width = pick_width();
    auto at = out.size();
    out.resize(at + width * picks_.size());
    for (const auto place : picks_) {
      // Place 200 is 2 × 93 + 14, so it is written as the characters at 2 and 14, "#/".
      if (width == 2) out[at++] = kKeyAlphabet[place / base];
      out[at++] = kKeyAlphabet[place % base];
    }
    out += "\"}";
    return;
  }
  if (keyed_) stop_keying();
  if (joined_) {
    out += R"({"j":")";
    out += body_;
    out += R"(","n":[)";
    for (std::size_t i = 0; i < nulls_.size(); ++i) {
      if (i > 0) out += ',';
      append_json_number(out, nulls_[i]);
    }
    out += "]}";
  } else {
    out += R"({"v":[)";
    out += body_;
    out += "]}";
  }
}

}  // namespace zanvek
