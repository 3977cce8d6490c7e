#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "call_origin.hpp"

namespace zanvek {

// {"id":…, "command":"…", "arguments":{…}, "origin":"…", "window":"…"}
struct HostCall {
  nlohmann::json id;
  std::string command;
  nlohmann::json arguments;
  CallOrigin caller;
};

// {"script":"save"|"message"|"open", "value":…}: the next answer of a dialog.
struct SaveScript {
  std::optional<std::string> path;
};
struct MessageScript {
  bool ok = false;
};
struct OpenScript {
  std::vector<std::string> paths;
};

// A line the host cannot take; answered {"id": id or null, "error": text}.
struct BadLine {
  nlohmann::json id;
  std::string error;
};

struct BlankLine {};

using HostLine = std::variant<HostCall, SaveScript, MessageScript, OpenScript, BadLine, BlankLine>;

// Reads one input line; calls without "origin" or "window" come from the own
// origin and the window "main".
HostLine parse_host_line(const std::string& line);

}  // namespace zanvek
