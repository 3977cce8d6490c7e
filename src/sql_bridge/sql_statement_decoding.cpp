/*
 * Decodes the JSON list of statements into SqlStatement records, checking shape and types but not
 * the content of the parameters. Each element goes to the object or the array reader; both hand
 * their fields to the same three read functions, so a wrong field gets the same text in either
 * form. The first fault is returned and ends the decoding.
 */
#include "sql_statement_decoding.hpp"

#include <optional>
#include <string>
#include <string_view>

#include "json_value_description.hpp"

namespace zanvek {

namespace {

using nlohmann::json;

// The name that the texts give to the type of `minRowsAffected`.
constexpr std::string_view kSizeType = "u64";
constexpr std::string_view kThreeElements = "struct SqlStatement with 3 elements";

Failure invalid_type(const json& found, std::string_view expected) {
  return Failure{"invalid type: " + describe_json_value(found) + ", expected " + std::string(expected)};
}

Failure invalid_value(const json& found, std::string_view expected) {
  return Failure{"invalid value: " + describe_json_value(found) + ", expected " + std::string(expected)};
}

Failure invalid_length(std::size_t count, std::string_view expected) {
  return Failure{"invalid length " + std::to_string(count) + ", expected " + std::string(expected)};
}

// Each reader stores into `into` and gives the fault, if any.
std::optional<Failure> read_minimum(const json& value, std::optional<std::uint64_t>& into) {
  // An explicit null counts as no minimum, just like a missing key.
  if (value.is_null()) return std::nullopt;
  if (value.is_number_unsigned()) {
    into = value.get<std::uint64_t>();
    return std::nullopt;
  }
  if (value.is_number_integer()) {
    // A value built in code rather than parsed may hold a non-negative signed integer.
    const auto signed_value = value.get<std::int64_t>();
    if (signed_value < 0) return invalid_value(value, kSizeType);
    into = static_cast<std::uint64_t>(signed_value);
    return std::nullopt;
  }
  return invalid_type(value, kSizeType);
}

std::optional<Failure> read_params(const json& value, std::vector<json>& into) {
  if (!value.is_array()) return invalid_type(value, "a sequence");
  // The elements are copied unchecked; an unsupported one is refused only when its statement runs.
  into.assign(value.begin(), value.end());
  return std::nullopt;
}

std::optional<Failure> read_sql(const json& value, std::string& into) {
  if (!value.is_string()) return invalid_type(value, "a string");
  into = value.get<std::string>();
  return std::nullopt;
}

Outcome<SqlStatement> sql_statement_from_json_object(const json& object) {
  SqlStatement statement;
  bool has_sql = false;
  // The object's keys come in ascending byte order, which decides which fault
  // is reported when several fields are wrong.
  for (const auto& [name, value] : object.items()) {
    // Names other than the three below leave this empty and are ignored.
    std::optional<Failure> fault;
    if (name == "minRowsAffected") {
      fault = read_minimum(value, statement.minRowsAffected);
    } else if (name == "params") {
      fault = read_params(value, statement.params);
    } else if (name == "sql") {
      fault = read_sql(value, statement.sql);
      has_sql = true;
    }
    if (fault) return *fault;
  }
  // A flag is needed because an empty string is an accepted value for `sql`. Since this comes
  // after the loop, a wrong type in another field is reported before the missing one.
  if (!has_sql) return Failure{"missing field `sql`"};
  return statement;
}

// Length and types are checked in turn, so the fault is the first one met from left to right: [5]
// is reported for the type of its text, not for its length of 1. All three positions are required,
// though the last may be null.
Outcome<SqlStatement> sql_statement_from_json_array(const json& array) {
  const std::size_t count = array.size();
  if (count == 0) return invalid_length(0, kThreeElements);
  SqlStatement statement;
  if (auto fault = read_sql(array[0], statement.sql)) return *fault;
  if (count == 1) return invalid_length(count, kThreeElements);
  if (auto fault = read_params(array[1], statement.params)) return *fault;
  if (count == 2) return invalid_length(count, kThreeElements);
  if (auto fault = read_minimum(array[2], statement.minRowsAffected)) return *fault;
  // Checked last, so four elements give "invalid length 4" only when the first three are valid.
  if (count > 3) return invalid_length(count, "fewer elements in array");
  return statement;
}

Outcome<SqlStatement> sql_statement_from_json(const json& element) {
  if (element.is_object()) return sql_statement_from_json_object(element);
  if (element.is_array()) return sql_statement_from_json_array(element);
  return invalid_type(element, "struct SqlStatement");
}

}  // namespace

Outcome<std::vector<SqlStatement>> sql_statements_from_json_array(const json& list) {
  std::vector<SqlStatement> statements;
  statements.reserve(list.size());
  for (const auto& element : list) {
    auto decoded = sql_statement_from_json(element);
    if (auto* fault = std::get_if<Failure>(&decoded)) return std::move(*fault);
    // The order of the list is kept, because references name a statement by its position in it.
    statements.push_back(std::get<SqlStatement>(std::move(decoded)));
  }
  return statements;
}

}  // namespace zanvek
