#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "sqlite_handles.hpp"

namespace zanvek::testing {

// A connection of its own on a database file, to prepare it and to look at
// what a batch left behind.
class DatabaseProbe {
 public:
  explicit DatabaseProbe(const std::filesystem::path& file) {
    sqlite3* raw = nullptr;
    const int code = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    connection_.reset(raw);
    if (code != SQLITE_OK) throw std::runtime_error("cannot open " + file.string());
    sqlite3_busy_timeout(raw, 5'000);
  }

  // Runs a script of statements; gives SQLite's message, empty on success.
  std::string exec(const std::string& script) {
    char* message = nullptr;
    if (sqlite3_exec(connection_.get(), script.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return {};
    std::string text = message ? message : "error";
    sqlite3_free(message);
    return text;
  }

  // The first column of the first row, as text ("" when there is none).
  std::string text(const std::string& query) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(connection_.get(), query.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
      throw std::runtime_error(sqlite3_errmsg(connection_.get()));
    }
    const StatementHandle statement(raw);
    if (sqlite3_step(raw) != SQLITE_ROW) return {};
    const auto* value = sqlite3_column_text(raw, 0);
    return value ? reinterpret_cast<const char*>(value) : "";
  }

  std::int64_t integer(const std::string& query) { return std::stoll(text(query)); }

 private:
  SqliteHandle connection_;
};

}  // namespace zanvek::testing
