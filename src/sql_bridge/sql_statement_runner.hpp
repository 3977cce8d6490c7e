#pragma once

#include <span>
#include <string_view>

#include <sqlite3.h>

#include "sql_records.hpp"

namespace zanvek {

inline constexpr std::string_view kDataChangedText =
    "L’enregistrement a été annulé car les données ont changé. Veuillez réessayer.";

// Runs one statement of a batch inside the open transaction: converts its
// parameters, compiles the first SQL statement of its text, binds by position,
// steps once and checks its minimum of changed rows.
Outcome<ExecResult> run_statement(sqlite3* connection, const SqlStatement& statement,
                                  std::span<const ExecResult> results_so_far);

}  // namespace zanvek
