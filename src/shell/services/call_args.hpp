#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "command_request.hpp"

namespace zanvek {

// Reads the named arguments of one service operation. A wrong or missing
// argument does not throw: the reader keeps the first fault, getters give an
// empty value, and the caller rejects with `error()` once it has read all.
class CallArgs {
 public:
  CallArgs(std::string command, const CommandArgs& args);

  std::string string(const char* key);
  std::optional<std::string> optional_string(const char* key);
  std::string string_or(const char* key, std::string fallback);
  bool boolean_or(const char* key, bool fallback);
  std::uint64_t unsigned_integer(const char* key);
  // A list; absent or null gives an empty list.
  nlohmann::json list_or_empty(const char* key);
  std::vector<std::string> strings_or_empty(const char* key);
  // Bytes as the window's bridge sends them (binary), or as base64 text
  // where the channel carries text only (the test host's lines).
  std::string bytes(const char* key);

  bool ok() const { return !error_; }
  // "invalid args `<key>` for command `<command>`: <fault>"
  const std::string& error() const { return *error_; }

 private:
  const nlohmann::json* find(const char* key, bool required);
  void fail(const char* key, const std::string& fault);
  void wrong_type(const char* key, const nlohmann::json& found, const char* expected);

  std::string command_;
  const nlohmann::json* object_ = nullptr;
  bool bytes_payload_ = false;
  std::optional<std::string> error_;
};

}  // namespace zanvek
