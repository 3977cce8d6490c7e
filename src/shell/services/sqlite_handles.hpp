/*
 * Owning pointers that close a SQLite connection or finalize a prepared statement when they go out
 * of scope.
 */
#pragma once

#include <memory>

#include <sqlite3.h>

namespace zanvek {

struct SqliteCloser {
  // The v2 close is deferred while statements remain unfinalized, so either handle may go first.
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

using SqliteHandle = std::unique_ptr<sqlite3, SqliteCloser>;
using StatementHandle = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

}  // namespace zanvek
