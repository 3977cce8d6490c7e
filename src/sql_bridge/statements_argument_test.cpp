/*
 * Checks the decoding of statement lists from command arguments, mostly through tables of JSON
 * text paired with the expected result. Refused inputs are compared by their complete failure
 * text, so a change of wording in the decoder or in the description of JSON values breaks these
 * tests. Accepted inputs are compared field by field, in both the object form and the positional
 * array form. A raw byte payload, an empty list and a list of two statements have tests of their
 * own.
 */
#include "statements_argument.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace zanvek {
namespace {

using nlohmann::json;

// Goes in front of each expected detail and must match the command and key names passed by
// `decode`.
const std::string kPrefix = "invalid args `statements` for command `execute_sqlite_transaction`: ";

// Parses the text before calling the reader. The text must be valid JSON, because `json::parse`
// throws on a syntax error and the reader would never be reached.
Outcome<std::vector<SqlStatement>> decode(const std::string& arguments) {
  return statements_argument("execute_sqlite_transaction", "statements", CommandArgs{json::parse(arguments)});
}

// One refused input. `detail` leaves out the common prefix, which the loop adds before comparing.
struct Refusal {
  std::string arguments;
  std::string detail;
};

TEST(StatementsArgument, RefusesMalformedArgumentsWithTheReadersDescription) {
  const std::string missing = "command execute_sqlite_transaction missing required key statements";
  // The rows go from the outside in: the argument object, the list, the fields of an element, then
  // the array form. For `minRowsAffected`, a negative integer is an "invalid value", while a
  // floating point number is an "invalid type" even when it is whole, as 1.0 is.
  // 18446744073709551616 is one above the largest unsigned 64-bit integer, so the JSON parser
  // stores it as a double and it is reported as floating point. Field names are case-sensitive:
  // "SQL" leaves `sql` missing.
  const std::vector<Refusal> refusals = {
      {R"~({})~", missing},
      {R"~({"statement": []})~", missing},
      {R"~([{"statements": []}])~", missing},
      {R"~(null)~", missing},
      {R"~({"statements": null})~", "invalid type: null, expected a sequence"},
      {R"~({"statements": {}})~", "invalid type: map, expected a sequence"},
      {R"~({"statements": "[]"})~", R"~(invalid type: string "[]", expected a sequence)~"},
      {R"~({"statements": [5]})~", "invalid type: integer `5`, expected struct SqlStatement"},
      {R"~({"statements": [-5]})~", "invalid type: integer `-5`, expected struct SqlStatement"},
      {R"~({"statements": [false]})~", "invalid type: boolean `false`, expected struct SqlStatement"},
      {R"~({"statements": [null]})~", "invalid type: null, expected struct SqlStatement"},
      {R"~({"statements": [{"params": []}]})~", "missing field `sql`"},
      {R"~({"statements": [{"SQL": "DELETE FROM t"}]})~", "missing field `sql`"},
      {R"~({"statements": [{"sql": 7}]})~", "invalid type: integer `7`, expected a string"},
      {R"~({"statements": [{"sql": null}]})~", "invalid type: null, expected a string"},
      {R"~({"statements": [{"sql": "DELETE FROM t", "params": null}]})~", "invalid type: null, expected a sequence"},
      {R"~({"statements": [{"sql": "DELETE FROM t", "params": {}}]})~", "invalid type: map, expected a sequence"},
      // "params" comes before "sql" in byte order, so its fault is the one reported.
      {R"~({"statements": [{"sql": 1, "params": 2}]})~", "invalid type: integer `2`, expected a sequence"},
      {R"~({"statements": [{"sql": 1, "minRowsAffected": "1"}]})~", R"~(invalid type: string "1", expected u64)~"},
      {R"~({"statements": [{"sql": "x", "minRowsAffected": -1}]})~", "invalid value: integer `-1`, expected u64"},
      {R"~({"statements": [{"sql": "x", "minRowsAffected": 1.0}]})~", "invalid type: floating point `1.0`, expected u64"},
      {R"~({"statements": [{"sql": "x", "minRowsAffected": 1.5}]})~", "invalid type: floating point `1.5`, expected u64"},
      {R"~({"statements": [{"sql": "x", "minRowsAffected": -0.25}]})~",
       "invalid type: floating point `-0.25`, expected u64"},
      {R"~({"statements": [{"sql": "x", "minRowsAffected": 1e3}]})~",
       "invalid type: floating point `1000.0`, expected u64"},
      {R"~({"statements": [{"sql": "x", "minRowsAffected": 18446744073709551616}]})~",
       "invalid type: floating point `18446744073709552000.0`, expected u64"},
      // The fewest digits that read back, never the binary value's exact digits nor an exponent.
      {R"~({"statements": [{"sql": "x", "minRowsAffected": 1e23}]})~",
       "invalid type: floating point `100000000000000000000000.0`, expected u64"},
      {R"~({"statements": [{"sql": "x", "minRowsAffected": 1e-7}]})~",
       "invalid type: floating point `0.0000001`, expected u64"},
      {R"~({"statements": [{"sql": "x", "minRowsAffected": 123.456e-2}]})~",
       "invalid type: floating point `1.23456`, expected u64"},
      {R"~({"statements": [{"sql": "x", "minRowsAffected": -0.0}]})~",
       "invalid type: floating point `-0.0`, expected u64"},
      {R"~({"statements": [{"sql": "x", "minRowsAffected": true}]})~", "invalid type: boolean `true`, expected u64"},
      {R"~({"statements": [{"sql": "x", "minRowsAffected": [1]}]})~", "invalid type: sequence, expected u64"},
      {R"~({"statements": [{"sql": "x", "minRowsAffected": {}}]})~", "invalid type: map, expected u64"},
      {R"~({"statements": [{"sql": "x", "minRowsAffected": "a\"b\\c\nd\te\r\u0001"}]})~",
       R"~(invalid type: string "a\"b\\c\nd\te\r\u{1}", expected u64)~"},
      {R"~({"statements": [{"sql": "x", "minRowsAffected": "\u0000\u007f\u0085\u009f\u00a0é’"}]})~",
       "invalid type: string \"\\u{0}\\u{7f}\\u{85}\\u{9f}\u00a0é’\", expected u64"},
      {R"~({"statements": [[]]})~", "invalid length 0, expected struct SqlStatement with 3 elements"},
      {R"~({"statements": [["DELETE FROM expenses WHERE id=$1"]]})~",
       "invalid length 1, expected struct SqlStatement with 3 elements"},
      {R"~({"statements": [["DELETE FROM expenses WHERE id=$1", [3]]]})~",
       "invalid length 2, expected struct SqlStatement with 3 elements"},
      {R"~({"statements": [["DELETE FROM t", [], null, 4]]})~", "invalid length 4, expected fewer elements in array"},
      // The elements present are checked before the length.
      {R"~({"statements": [[7]]})~", "invalid type: integer `7`, expected a string"},
      {R"~({"statements": [["x", null]]})~", "invalid type: null, expected a sequence"},
      {R"~({"statements": [["x", [], -2, "extra"]]})~", "invalid value: integer `-2`, expected u64"},
      // The first fault ends the decoding; the text does not say which element.
      {R"~({"statements": [{"sql": "DELETE FROM t"}, {"params": []}, 5]})~", "missing field `sql`"},
  };
  for (const auto& refusal : refusals) {
    SCOPED_TRACE(refusal.arguments);
    const auto outcome = decode(refusal.arguments);
    // A fatal assertion, because `std::get<Failure>` on the next line would throw if the input had
    // been accepted. It also ends the test, so the rows after a wrongly accepted one are not
    // tried.
    ASSERT_TRUE(std::holds_alternative<Failure>(outcome));
    EXPECT_EQ(std::get<Failure>(outcome).text, kPrefix + refusal.detail);
  }
}

TEST(StatementsArgument, RefusesARawBytePayload) {
  // Calls the reader directly, since `decode` can only build the JSON alternative of the
  // arguments. The bytes are never parsed: the lookup refuses the payload by its type.
  const auto outcome =
      statements_argument("execute_sqlite_transaction", "statements", CommandArgs{std::vector<std::uint8_t>{1, 2}});
  ASSERT_TRUE(std::holds_alternative<Failure>(outcome));
  EXPECT_EQ(std::get<Failure>(outcome).text,
            kPrefix +
                "command execute_sqlite_transaction expected a value for key statements but the IPC call used a "
                "bytes payload");
}

// One accepted input holding a single statement, with the fields expected from it. An empty
// `minimum` stands both for a key that is absent and for an explicit null, and differs from a
// minimum of 0.
struct Accepted {
  std::string arguments;
  std::string sql;
  std::string params;  // the parameter list written back as JSON
  std::optional<std::uint64_t> minimum;
};

TEST(StatementsArgument, DecodesBothFormsAndKeepsParametersUnchanged) {
  // The object form may leave out `params`, which then reads as an empty list, and
  // `minRowsAffected`; the array form gives its values in the order sql, params, minimum and uses
  // null for no minimum. The row with 18446744073709551615 is the upper limit, one below the value
  // refused in the test above. Unknown keys such as "comment", "Sql" and "other" are ignored,
  // whether they sit in a statement or beside the list.
  const std::vector<Accepted> accepted = {
      {R"~({"statements": [{"sql": "DELETE FROM expenses WHERE id=$1", "params": [3]}]})~",
       "DELETE FROM expenses WHERE id=$1", "[3]", std::nullopt},
      {R"~({"statements": [{"sql": "DELETE FROM expenses WHERE id=$1", "params": [3], "minRowsAffected": null}]})~",
       "DELETE FROM expenses WHERE id=$1", "[3]", std::nullopt},
      {R"~({"statements": [{"sql": "DELETE FROM expenses WHERE id=$1"}]})~", "DELETE FROM expenses WHERE id=$1", "[]",
       std::nullopt},
      {R"~({"statements": [{"sql": "x", "minRowsAffected": 18446744073709551615}]})~", "x", "[]",
       UINT64_MAX},
      {R"~({"statements": [{"minRowsAffected": 0, "sql": "x", "comment": [1, {}], "Sql": 4}], "other": 1})~", "x",
       "[]", 0},
      {R"~({"statements": [["UPDATE products SET stock=$1,updated_at=CURRENT_TIMESTAMP WHERE id=$2", [4, 9], 1]]})~",
       "UPDATE products SET stock=$1,updated_at=CURRENT_TIMESTAMP WHERE id=$2", "[4,9]", 1},
      {R"~({"statements": [["x", [], null]]})~", "x", "[]", std::nullopt},
      {R"~({"statements": [{"sql": "x", "params": [null, true, -7, 2.0, "s", [1, 2], {"__lastInsertId": 0}, {}]}]})~",
       "x", R"~([null,true,-7,2.0,"s",[1,2],{"__lastInsertId":0},{}])~", std::nullopt},
  };
  for (const auto& expected : accepted) {
    SCOPED_TRACE(expected.arguments);
    const auto outcome = decode(expected.arguments);
    // The streamed failure text is evaluated only when the assertion fails, so `std::get<Failure>`
    // does not throw for an accepted input.
    ASSERT_TRUE(std::holds_alternative<std::vector<SqlStatement>>(outcome)) << std::get<Failure>(outcome).text;
    const auto& statements = std::get<std::vector<SqlStatement>>(outcome);
    // Must hold before `statements[0]` is read, as indexing an empty vector is undefined
    // behaviour.
    ASSERT_EQ(statements.size(), 1u);
    EXPECT_EQ(statements[0].sql, expected.sql);
    // `dump()` writes compact JSON, so the input `[4, 9]` is expected as `[4,9]`. Comparing text
    // also tells 2.0 from 2, which would be equal if compared as JSON numbers.
    EXPECT_EQ(json(statements[0].params).dump(), expected.params);
    EXPECT_EQ(statements[0].minRowsAffected, expected.minimum);
  }
}

// An empty list is a valid argument and gives an empty vector, unlike a missing key or null, which
// are refused.
TEST(StatementsArgument, AcceptsAnEmptyListAndKeepsTheOrder) {
  const auto empty = decode(R"~({"statements": []})~");
  ASSERT_TRUE(std::holds_alternative<std::vector<SqlStatement>>(empty));
  EXPECT_TRUE(std::get<std::vector<SqlStatement>>(empty).empty());

  // Mixes the two forms in one list, showing that the form is chosen for each element and not for
  // the whole list.
  const auto two = decode(R"~({"statements": [{"sql": "first"}, ["second", [], 2]]})~");
  ASSERT_TRUE(std::holds_alternative<std::vector<SqlStatement>>(two));
  const auto& statements = std::get<std::vector<SqlStatement>>(two);
  ASSERT_EQ(statements.size(), 2u);
  EXPECT_EQ(statements[0].sql, "first");
  EXPECT_EQ(statements[1].sql, "second");
  // The minimum is optional, and an empty optional never equals a number, so this also checks that
  // a value is present.
  EXPECT_EQ(statements[1].minRowsAffected, 2u);
}

}  // namespace
}  // namespace zanvek
