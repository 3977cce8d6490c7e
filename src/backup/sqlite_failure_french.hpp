#pragma once

#include <string>

#include <sqlite3.h>

namespace zanvek {

// The connection's last failure for the person: a French sentence naming the
// problem and what to do, SQLite's own text after it in brackets.
std::string sqlite_failure_french(sqlite3* db);

// The same for a restore, where the way on differs: a row the database
// refuses is the file's fault, so another backup is the way; a database file
// too damaged to be written over is moved aside and the restore made on a new
// one; a full disk is freed; a busy database waited for.
// `extended` stands for the connection's own code where a call returned
// another (the online backup's step).
std::string restore_failure_french(sqlite3* db);
std::string restore_failure_french(sqlite3* db, int extended);

}  // namespace zanvek
