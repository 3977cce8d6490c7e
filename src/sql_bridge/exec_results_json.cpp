/*
 * Writes batch results as JSON text by appending to a single string, without building a JSON tree
 * first.
 */
#include "exec_results_json.hpp"

#include <array>
#include <charconv>

namespace zanvek {

namespace {

template <class Integer>
void append_number(std::string& text, Integer number) {
  // A 64-bit integer takes at most 20 characters, sign included, so to_chars has room and its
  // error code needs no look.
  std::array<char, 24> digits{};
  const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), number);
  text.append(digits.data(), written.ptr);
}

void serialize_exec_result(std::string& text, const ExecResult& result) {
  text += "{\"rowsAffected\":";
  append_number(text, result.rowsAffected);
  text += ",\"lastInsertId\":";
  append_number(text, result.lastInsertId);
  text += '}';
}

}  // namespace

std::string serialize_exec_results(std::span<const ExecResult> results) {
  std::string text;
  text.reserve(128);
  text += '[';
  for (std::size_t index = 0; index < results.size(); ++index) {
    // The comma goes before each element but the first, so an empty span gives "[]".
    if (index > 0) text += ',';
    serialize_exec_result(text, results[index]);
  }
  text += ']';
  return text;
}

}  // namespace zanvek
