#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "sqlite_handles.hpp"

namespace zanvek {

// How long a connection waits for another one's write lock.
inline constexpr std::chrono::milliseconds kBusyTimeout{15'000};

// Opens `file`, creating it when missing, for one thread at a time: extended
// result codes, the busy timeout given, foreign keys on, full synchronous
// writes, SQLite's defensive mode (no write to the schema table) and a guard
// that refuses ATTACH, DETACH, VACUUM and PRAGMA writable_schema, so that no
// statement reaches a file outside the data folder or breaks the schema.
// Throws std::runtime_error with SQLite's text.
SqliteHandle open_sqlite(const std::filesystem::path& file, std::chrono::milliseconds busy_timeout = kBusyTimeout);

// The text of the connection's last failure: a refused statement says why in
// French, with SQLite's own text after it; any other failure is SQLite's text.
std::string sqlite_failure_text(sqlite3* db);

// While it lives, the connection's statements may not begin, commit or roll
// back a transaction of their own.
class TransactionControlRefused {
 public:
  explicit TransactionControlRefused(sqlite3* db);
  ~TransactionControlRefused();
  TransactionControlRefused(const TransactionControlRefused&) = delete;
  TransactionControlRefused& operator=(const TransactionControlRefused&) = delete;

 private:
  sqlite3* db_;
};

}  // namespace zanvek
