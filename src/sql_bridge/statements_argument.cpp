/*
 * Looks up one key in a command's arguments, requires a JSON array there and hands it to the
 * element decoder, giving back the decoded statements or one failure. Faults from the lookup, the
 * array check and the decoder pass through the same lambda, so the argument and command names are
 * put in front of the detail exactly once.
 */
#include "statements_argument.hpp"

#include <string>

#include "json_value_description.hpp"
#include "sql_statement_decoding.hpp"

namespace zanvek {

namespace {

// The value under `key`, or the detail saying why there is none. Arguments
// that are not an object count as a missing key.
Outcome<const nlohmann::json*> argument_value(std::string_view command, std::string_view key,
                                              const CommandArgs& args) {
  const auto* json = std::get_if<nlohmann::json>(&args);
  if (!json) {
    return Failure{"command " + std::string(command) + " expected a value for key " + std::string(key) +
                   " but the IPC call used a bytes payload"};
  }
  if (json->is_object()) {
    const auto entry = json->find(key);
    // A key holding null counts as present, so it is refused later as "invalid type: null" and not
    // as a missing key.
    if (entry != json->end()) return &*entry;
  }
  return Failure{"command " + std::string(command) + " missing required key " + std::string(key)};
}

}  // namespace

Outcome<std::vector<SqlStatement>> statements_argument(std::string_view command, std::string_view key,
                                                       const CommandArgs& args) {
  const auto refused = [&](const std::string& detail) {
    return Failure{"invalid args `" + std::string(key) + "` for command `" + std::string(command) + "`: " + detail};
  };
  const auto found = argument_value(command, key, args);
  if (const auto* fault = std::get_if<Failure>(&found)) return refused(fault->text);
  // Refers to the JSON inside `args` without copying it, so it must not outlive the caller's
  // arguments.
  const nlohmann::json& value = *std::get<const nlohmann::json*>(found);
  if (!value.is_array()) return refused("invalid type: " + describe_json_value(value) + ", expected a sequence");
  auto decoded = sql_statements_from_json_array(value);
  if (const auto* fault = std::get_if<Failure>(&decoded)) return refused(fault->text);
  return decoded;
}

}  // namespace zanvek
