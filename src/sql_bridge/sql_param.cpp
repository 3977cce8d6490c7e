/*
 * Turns one JSON parameter into a value SQLite can bind, choosing by the JSON type. Objects are
 * accepted only as references to the row id of an earlier statement, looked up in the results
 * gathered so far.
 */
#include "sql_param.hpp"

#include <limits>
#include <optional>
#include <string>

namespace zanvek {

namespace {

using nlohmann::json;

Failure unsupported() { return Failure{std::string(kUnsupportedParamText)}; }

// A non-negative integer, whichever signedness the JSON value holds it in.
std::optional<std::uint64_t> non_negative_integer(const json& value) {
  // Tested first because is_number_integer is also true for unsigned values, and
  // 18446744073709551615 read as signed would come out as -1.
  if (value.is_number_unsigned()) return value.get<std::uint64_t>();
  if (value.is_number_integer() && value.get<std::int64_t>() >= 0) {
    return static_cast<std::uint64_t>(value.get<std::int64_t>());
  }
  return std::nullopt;
}

Outcome<SqlValue> resolve_reference(const json& object, std::span<const ExecResult> results_so_far) {
  // Other keys in the object are ignored.
  const auto reference = object.find("__lastInsertId");
  if (reference == object.end()) return unsupported();
  const auto index = non_negative_integer(*reference);
  if (!index) return unsupported();
  // Positions start at 0, so with two results 0 and 1 resolve and 2 is refused.
  if (*index >= results_so_far.size()) return Failure{std::string(kInvalidReferenceText) + std::to_string(*index)};
  return SqlValue{results_so_far[*index].lastInsertId};
}

}  // namespace

Outcome<SqlValue> json_param_to_sql(const json& value, std::span<const ExecResult> results_so_far) {
  switch (value.type()) {
    case json::value_t::null: return SqlValue{nullptr};
    case json::value_t::boolean: return SqlValue{std::int64_t{value.get<bool>() ? 1 : 0}};
    case json::value_t::number_integer: return SqlValue{value.get<std::int64_t>()};
    case json::value_t::number_unsigned: {
      const auto number = value.get<std::uint64_t>();
      // SQLite integers are signed 64-bit; without this check 9223372036854775808 would be stored
      // as a negative number.
      if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return Failure{std::string(kIntegerTooLargeText)};
      }
      return SqlValue{static_cast<std::int64_t>(number)};
    }
    case json::value_t::number_float: return SqlValue{value.get<double>()};
    // get_ref avoids a copy, so the view points into the JSON value itself.
    case json::value_t::string: return SqlValue{std::string_view(value.get_ref<const std::string&>())};
    case json::value_t::object: return resolve_reference(value, results_so_far);
    case json::value_t::array:
    case json::value_t::binary:
    case json::value_t::discarded: break;
  }
  return unsupported();
}

}  // namespace zanvek
