#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "app_handle.hpp"
#include "responder.hpp"

namespace zanvek {

// The page sends either a parsed JSON value or a raw byte body.
using CommandArgs = std::variant<nlohmann::json, std::vector<std::uint8_t>>;

// One call of the interface as the shell hands it to the dispatcher. Whoever
// holds the request owns the duty of answering it through `responder`.
struct CommandRequest {
  std::string name;
  CommandArgs args;
  std::shared_ptr<AppHandle> app;
  Responder responder;
};

}  // namespace zanvek
