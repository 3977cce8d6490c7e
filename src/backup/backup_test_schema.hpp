#pragma once

#include <string>
#include <vector>

#include "backup_tables.hpp"
#include "sqlite_handles.hpp"

namespace zanvek {

// The 23 tables, each with its known columns and no constraint.
inline std::vector<std::string> schema_statements() {
  std::vector<std::string> statements;
  for (const auto& table : backup_tables()) {
    std::string sql = "CREATE TABLE " + std::string(table.name) + " (";
    for (std::size_t i = 0; i < table.known_columns.size(); ++i) {
      sql += (i ? "," : "") + std::string(table.known_columns[i]);
    }
    statements.push_back(sql + ")");
  }
  return statements;
}

// A database (in memory unless a file is named) with those tables.
inline SqliteHandle schema_db(const char* file = ":memory:") {
  sqlite3* raw = nullptr;
  sqlite3_open(file, &raw);
  SqliteHandle db(raw);
  for (const auto& statement : schema_statements()) sqlite3_exec(db.get(), statement.c_str(), nullptr, nullptr, nullptr);
  return db;
}

}  // namespace zanvek
