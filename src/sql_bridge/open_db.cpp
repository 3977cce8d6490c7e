#include "open_db.hpp"

#include <string>
#include <system_error>

namespace zanvek {

namespace {

// No per-connection mutex: a batch's connection never leaves its thread.
constexpr int kOpenFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;

Failure open_failure(sqlite3* connection, int code, const std::filesystem::path& file) {
  std::string text = connection ? sqlite3_errmsg(connection) : sqlite3_errstr(code);
  // SQLite's own text does not say which file it could not open.
  if ((code & 0xff) == SQLITE_CANTOPEN) text += ": " + file.string();
  return Failure{std::move(text)};
}

}  // namespace

Outcome<SqliteHandle> open_db(const std::filesystem::path& data_dir, std::chrono::milliseconds busy_timeout) {
  if (data_dir.empty()) return Failure{"unknown path"};
  std::error_code error;
  std::filesystem::create_directories(data_dir, error);
  if (error) return Failure{error.message() + " (os error " + std::to_string(error.value()) + ")"};

  const auto file = data_dir / kDatabaseFileName;
  sqlite3* raw = nullptr;
  const int code = sqlite3_open_v2(file.c_str(), &raw, kOpenFlags, nullptr);
  SqliteHandle connection(raw);
  if (code != SQLITE_OK) return open_failure(connection.get(), code, file);

  if (sqlite3_busy_timeout(connection.get(), static_cast<int>(busy_timeout.count())) != SQLITE_OK ||
      sqlite3_exec(connection.get(), "PRAGMA foreign_keys = ON; PRAGMA synchronous = FULL;", nullptr, nullptr,
                   nullptr) != SQLITE_OK) {
    return Failure{sqlite3_errmsg(connection.get())};
  }
  return connection;
}

}  // namespace zanvek
