#pragma once

#include <memory>

#include <sqlite3.h>

namespace zanvek {

struct CloseConnection {
  void operator()(sqlite3* connection) const noexcept { sqlite3_close(connection); }
};

struct FinalizeStatement {
  void operator()(sqlite3_stmt* statement) const noexcept { sqlite3_finalize(statement); }
};

// Closing a connection also abandons a transaction still open on it, so a
// batch that unwinds half-way leaves nothing behind.
using Connection = std::unique_ptr<sqlite3, CloseConnection>;
using PreparedStatement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

}  // namespace zanvek
