/*
 * Reads typed arguments out of a command's JSON object and records the first fault instead of
 * throwing. The getters go through find, which separates absent values from present ones, then
 * check the type; faults end up in fail, which builds the message. A getter's fallback looks like
 * a real value, so callers must test ok() before acting on what they read.
 */
#include "call_args.hpp"

#include "base64.hpp"

namespace zanvek {

CallArgs::CallArgs(std::string command, const CommandArgs& args) : command_(std::move(command)) {
  if (const auto* json = std::get_if<nlohmann::json>(&args)) {
    // Keeps a pointer into `args`, which must outlive this reader. JSON that isn't an object
    // leaves it null, so each argument counts as missing.
    if (json->is_object()) object_ = json;
  } else {
    bytes_payload_ = true;
  }
}

void CallArgs::fail(const char* key, const std::string& fault) {
  // Later faults are dropped, so the order in which a caller reads its arguments decides which one
  // is reported.
  if (error_) return;
  error_ = "invalid args `" + std::string(key) + "` for command `" + command_ + "`: " + fault;
}

void CallArgs::wrong_type(const char* key, const nlohmann::json& found, const char* expected) {
  fail(key, std::string("invalid type: ") + found.type_name() + ", expected " + expected);
}

// Returns null when there is no such key, which is a fault if `required`. A bytes payload is a
// fault even for optional keys. A JSON null is returned as a value: optional getters treat it as
// absent, required ones as a wrong type.
const nlohmann::json* CallArgs::find(const char* key, bool required) {
  if (bytes_payload_) {
    fail(key, "command " + command_ + " expected a value for key " + key + " but the IPC call used a bytes payload");
    return nullptr;
  }
  if (object_) {
    const auto found = object_->find(key);
    if (found != object_->end()) return &*found;
  }
  if (required) fail(key, "command " + command_ + " missing required key " + key);
  return nullptr;
}

std::string CallArgs::string(const char* key) {
  const auto* value = find(key, true);
  if (!value) return {};
  if (!value->is_string()) {
    wrong_type(key, *value, "a string");
    return {};
  }
  return value->get<std::string>();
}

std::optional<std::string> CallArgs::optional_string(const char* key) {
  const auto* value = find(key, false);
  if (!value || value->is_null()) return std::nullopt;
  if (!value->is_string()) {
    wrong_type(key, *value, "a string");
    return std::nullopt;
  }
  return value->get<std::string>();
}

std::string CallArgs::string_or(const char* key, std::string fallback) {
  auto value = optional_string(key);
  // A value of the wrong type also yields the fallback, but with the fault recorded.
  return value ? std::move(*value) : std::move(fallback);
}

bool CallArgs::boolean_or(const char* key, bool fallback) {
  const auto* value = find(key, false);
  if (!value || value->is_null()) return fallback;
  if (!value->is_boolean()) {
    wrong_type(key, *value, "a boolean");
    return fallback;
  }
  return value->get<bool>();
}

std::uint64_t CallArgs::unsigned_integer(const char* key) {
  const auto* value = find(key, true);
  if (!value) return 0;
  // Parsed text "5" passes; "-1" and "5.0" don't, nor does a json value built from a signed C++
  // integer.
  if (!value->is_number_unsigned()) {
    wrong_type(key, *value, "a non-negative integer");
    return 0;
  }
  return value->get<std::uint64_t>();
}

nlohmann::json CallArgs::list_or_empty(const char* key) {
  const auto* value = find(key, false);
  if (!value || value->is_null()) return nlohmann::json::array();
  if (!value->is_array()) {
    wrong_type(key, *value, "a list");
    return nlohmann::json::array();
  }
  return *value;
}

std::vector<std::string> CallArgs::strings_or_empty(const char* key) {
  std::vector<std::string> strings;
  for (const auto& item : list_or_empty(key)) {
    if (!item.is_string()) {
      wrong_type(key, item, "a list of strings");
      // One wrong item discards the whole list, so no partial result gets out.
      return {};
    }
    strings.push_back(item.get<std::string>());
  }
  return strings;
}

std::string CallArgs::bytes(const char* key) {
  const auto* value = find(key, true);
  if (!value) return {};
  if (value->is_binary()) {
    const auto& binary = value->get_binary();
    return {binary.begin(), binary.end()};
  }
  if (!value->is_string()) {
    wrong_type(key, *value, "bytes or base64 text");
    return {};
  }
  // Text that isn't strict base64 is a fault, while empty text gives empty bytes.
  auto decoded = base64_decode(value->get_ref<const std::string&>());
  if (!decoded) {
    fail(key, "not base64 text");
    return {};
  }
  return std::move(*decoded);
}

}  // namespace zanvek
