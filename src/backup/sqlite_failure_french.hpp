#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include <sqlite3.h>

namespace zanvek {

// The connection's last failure for the person: a French sentence naming the
// problem and what to do, SQLite's own text after it in brackets.
std::string sqlite_failure_french(sqlite3* db);

// The same for a restore, without SQLite's English, which reaches the restore
// screen as it is, and where the way on differs: a row the database refuses
// is the file's fault, so another backup is the way; a full disk is freed; a
// busy database waited for. Thrown, as DiskFull for a full disk.
// `extended` stands for the connection's own code where a call returned
// another (the online backup's step).
[[noreturn]] void throw_restore_failure(sqlite3* db);
[[noreturn]] void throw_restore_failure(sqlite3* db, int extended);

// A restore refused for want of space: the restore, which knows how much it
// needs, says so. `bytes` is what the refused database held then.
class DiskFull : public std::runtime_error {
 public:
  DiskFull(const std::string& text, std::uint64_t bytes) : std::runtime_error(text), bytes(bytes) {}
  std::uint64_t bytes;
};

}  // namespace zanvek
