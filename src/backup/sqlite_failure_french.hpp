#pragma once

#include <string>

#include <sqlite3.h>

namespace zanvek {

// The connection's last failure for the person: a French sentence naming the
// problem and what to do, SQLite's own text after it in brackets.
std::string sqlite_failure_french(sqlite3* db);

}  // namespace zanvek
