/*
 * Turns one line of input into a call, a scripted dialog answer, a blank or a described error.
 * Malformed JSON comes back as a value and is not thrown. Checks run from the whole line down to
 * single fields, and the first failed step decides the outcome. Once the id has been read, errors
 * carry it so that the sender can match them to a request.
 */
#include "host_line.hpp"

#include "app_context.hpp"

namespace zanvek {

namespace {

HostLine parse_script(const nlohmann::json& message) {
  const auto& kind = message["script"];
  // A missing value becomes null: for "save" that means a cancelled dialog, while "message" and
  // "open" refuse it.
  const auto value = message.contains("value") ? message["value"] : nlohmann::json();
  if (kind == "save") {
    if (value.is_null()) return SaveScript{std::nullopt};
    if (value.is_string()) return SaveScript{value.get<std::string>()};
    return BadLine{nullptr, "script save expects a path or null as value"};
  }
  if (kind == "message") {
    if (value.is_boolean()) return MessageScript{value.get<bool>()};
    return BadLine{nullptr, "script message expects true or false as value"};
  }
  if (kind == "open") {
    OpenScript script;
    if (!value.is_array()) return BadLine{nullptr, "script open expects a list of paths as value"};
    for (const auto& path : value) {
      // One entry that is not a string rejects the whole list; an empty list is accepted.
      if (!path.is_string()) return BadLine{nullptr, "script open expects a list of paths as value"};
      script.paths.push_back(path.get<std::string>());
    }
    return script;
  }
  // dump() also copes with a kind that is not a string: 5 is reported as unknown script 5.
  return BadLine{nullptr, "unknown script " + kind.dump() + ": expected \"save\", \"message\" or \"open\""};
}

// An absent key gives the fallback. A value of another type, explicit null included, gives nullopt
// and sets the error.
std::optional<std::string> optional_text(const nlohmann::json& message, const char* key, std::string fallback,
                                         std::string& error) {
  const auto found = message.find(key);
  if (found == message.end()) return fallback;
  if (found->is_string()) return found->get<std::string>();
  error = std::string("field \"") + key + "\" must be a string";
  return std::nullopt;
}

}  // namespace

HostLine parse_host_line(const std::string& line) {
  // The carriage return counts as blank because a line split at "\n" from CRLF input still ends in
  // one.
  if (line.find_first_not_of(" \t\r") == std::string::npos) return BlankLine{};
  const auto message = nlohmann::json::parse(line, nullptr, false);
  if (message.is_discarded()) return BadLine{nullptr, "the line is not JSON"};
  if (!message.is_object()) return BadLine{nullptr, "the line is not a JSON object"};
  if (message.contains("script")) return parse_script(message);

  const auto id = message.contains("id") ? message["id"] : nlohmann::json();
  // Only absence is refused; an explicit null id passes and is echoed as null.
  if (!message.contains("id")) return BadLine{nullptr, "the request lacks the field \"id\""};
  if (!message.contains("command") || !message["command"].is_string()) {
    return BadLine{id, "the request lacks the text field \"command\""};
  }
  std::string error;
  const auto origin = optional_text(message, "origin", std::string(kAppOrigin), error);
  const auto window = optional_text(message, "window", "main", error);
  // If both fields are wrong, the text about "window" has overwritten the one about "origin".
  if (!origin || !window) return BadLine{id, error};
  return HostCall{
      .id = id,
      .command = message["command"].get<std::string>(),
      .arguments = message.contains("arguments") ? message["arguments"] : nlohmann::json::object(),
      .caller = CallOrigin{.origin = *origin, .window_label = *window, .webview_label = *window},
  };
}

}  // namespace zanvek
