#pragma once

#include <span>
#include <string>

#include "sql_records.hpp"

namespace zanvek {

// [{"rowsAffected":n,"lastInsertId":m},...] with no blanks, keys in that order.
std::string serialize_exec_results(std::span<const ExecResult> results);

}  // namespace zanvek
