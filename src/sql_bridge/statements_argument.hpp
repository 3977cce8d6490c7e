#pragma once

#include <string_view>
#include <vector>

#include "command_request.hpp"
#include "sql_records.hpp"

namespace zanvek {

// Reads the list of statements under `key` from a command's arguments. Every
// fault reads "invalid args `<key>` for command `<command>`: <detail>"; other
// keys of the arguments are ignored.
Outcome<std::vector<SqlStatement>> statements_argument(std::string_view command, std::string_view key,
                                                       const CommandArgs& args);

}  // namespace zanvek
