#pragma once

#include <memory>

#include <sqlite3.h>

namespace zanvek {

// Closing abandons a transaction still open on the connection, so work that
// unwinds half-way leaves nothing behind; close_v2 waits for statements still
// alive instead of leaking the connection.
struct SqliteCloser {
  void operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const noexcept { sqlite3_finalize(statement); }
};

using SqliteHandle = std::unique_ptr<sqlite3, SqliteCloser>;
using StatementHandle = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

}  // namespace zanvek
