#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "sql_records.hpp"

namespace zanvek {

// Decodes the list of statements, each in object form {"sql", "params",
// "minRowsAffected"} or array form [sql, params, minRowsAffected]. Stops at the
// first fault, whose text says what was found and what was expected.
Outcome<std::vector<SqlStatement>> sql_statements_from_json_array(const nlohmann::json& list);

}  // namespace zanvek
