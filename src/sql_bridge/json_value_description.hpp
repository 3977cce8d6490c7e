#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace zanvek {

// How an argument fault names the value it found: "null", "boolean `true`",
// "integer `-1`", "floating point `1.0`", "string \"a\\\"b\"", "sequence", "map".
std::string describe_json_value(const nlohmann::json& value);

}  // namespace zanvek
