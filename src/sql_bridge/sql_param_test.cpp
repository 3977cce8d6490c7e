/*
 * Checks json_param_to_sql with a table of JSON texts, each parsed, converted against a chosen
 * number of earlier results and compared with the expected outcome. Both sides are rendered by
 * show first, so a mismatch prints as readable text.
 */
#include "sql_param.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace zanvek {
namespace {

using nlohmann::json;

// Three statements have run; their row ids are 11, 22 and 33.
const std::vector<ExecResult> kResultsSoFar = {{1, 11}, {1, 22}, {2, 33}};

struct Conversion {
  std::string param;  // as the page writes it
  Outcome<SqlValue> expected;
  // Defaults to all three results; a row sets it lower to test references to statements that have
  // not run yet.
  std::size_t statements_run = kResultsSoFar.size();
};

Outcome<SqlValue> refused(std::string_view text) { return Failure{std::string(text)}; }
Outcome<SqlValue> integer(std::int64_t value) { return SqlValue{value}; }
Outcome<SqlValue> real(double value) { return SqlValue{value}; }
// The variant holds only a view, so callers pass string literals, which outlive the table.
Outcome<SqlValue> text(std::string_view value) { return SqlValue{value}; }

// The kind is part of the text, so integer 2 and real 2.0 give "INTEGER 2" and "REAL 2.0" and
// cannot be taken for each other.
std::string show(const Outcome<SqlValue>& outcome) {
  if (const auto* fault = std::get_if<Failure>(&outcome)) return "failure: " + fault->text;
  const auto& value = std::get<SqlValue>(outcome);
  if (std::holds_alternative<std::nullptr_t>(value)) return "NULL";
  if (const auto* number = std::get_if<std::int64_t>(&value)) return "INTEGER " + std::to_string(*number);
  if (const auto* number = std::get_if<double>(&value)) return "REAL " + json(*number).dump();
  return "TEXT '" + std::string(std::get<std::string_view>(value)) + "'";
}

TEST(JsonParamToSql, ConvertsEachKindAndGuardsTheBoundaries) {
  const std::string unsupported(kUnsupportedParamText);
  const std::string too_large(kIntegerTooLargeText);
  const std::string reference(kInvalidReferenceText);
  // The parser decides some of these results. An integer that fits neither 64-bit type becomes a
  // floating-point number, so 18446744073709551616 is REAL, while 9223372036854775808 still fits
  // the unsigned type and is refused as too large. The same limit splits the references:
  // 18446744073709551615 is an integer position out of range, but one more is a float and
  // therefore an unsupported parameter.
  const std::vector<Conversion> conversions = {
      {"null", SqlValue{nullptr}},
      {"false", integer(0)},
      {"true", integer(1)},
      {"0", integer(0)},
      {"2", integer(2)},
      {"9223372036854775807", integer(INT64_MAX)},
      {"9223372036854775808", refused(too_large)},
      {"18446744073709551615", refused(too_large)},
      {"18446744073709551616", real(18446744073709551616.0)},
      {"-1", integer(-1)},
      {"-9223372036854775808", integer(INT64_MIN)},
      {"-9223372036854775809", real(-9223372036854775809.0)},
      {"2.0", real(2.0)},
      {"12.5", real(12.5)},
      {"1e3", real(1000.0)},
      {"0.0", real(0.0)},
      {R"~("Paracétamol 500 mg")~", text("Paracétamol 500 mg")},
      {R"~("")~", text("")},
      {R"~("12")~", text("12")},
      {"[]", refused(unsupported)},
      {"[1, 2]", refused(unsupported)},
      {"{}", refused(unsupported)},
      {R"~({"id": 0})~", refused(unsupported)},
      {R"~({"__lastInsertId": 0})~", integer(11)},
      {R"~({"__lastInsertId": 2})~", integer(33)},
      {R"~({"__lastInsertId": 0, "note": [1]})~", integer(11)},
      {R"~({"__lastInsertId": 3})~", refused(reference + "3")},
      {R"~({"__lastInsertId": 18446744073709551615})~", refused(reference + "18446744073709551615")},
      {R"~({"__lastInsertId": 0})~", refused(reference + "0"), 0},
      {R"~({"__lastInsertId": 1})~", integer(22), 2},
      {R"~({"__lastInsertId": 2})~", refused(reference + "2"), 2},
      {R"~({"__lastInsertId": "0"})~", refused(unsupported)},
      {R"~({"__lastInsertId": -1})~", refused(unsupported)},
      {R"~({"__lastInsertId": 0.0})~", refused(unsupported)},
      {R"~({"__lastInsertId": 18446744073709551616})~", refused(unsupported)},
      {R"~({"__lastInsertId": null})~", refused(unsupported)},
      {R"~({"__lastInsertId": true})~", refused(unsupported)},
      {R"~({"__lastInsertId": [0]})~", refused(unsupported)},
      {R"~({"__lastInsertId": {"__lastInsertId": 0}})~", refused(unsupported)},
      {R"~({"__lastinsertid": 0})~", refused(unsupported)},
  };
  for (const auto& conversion : conversions) {
    SCOPED_TRACE(conversion.param + " after " + std::to_string(conversion.statements_run) + " statements");
    // Needs a name of its own: a converted string points into it and is read by show below.
    const json param = json::parse(conversion.param);
    // Passes only the first results, as if the batch had got no further; first() requires a count
    // no greater than three.
    const auto converted =
        json_param_to_sql(param, std::span(kResultsSoFar).first(conversion.statements_run));
    EXPECT_EQ(show(converted), show(conversion.expected));
  }
}

}  // namespace
}  // namespace zanvek
