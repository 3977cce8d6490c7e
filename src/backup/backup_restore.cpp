#include "backup_restore.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>

#include "sqlite_handles.hpp"

namespace zanvek {

namespace {

using nlohmann::json;

void check(sqlite3* db, int code) {
  if (code != SQLITE_OK && code != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
}

void execute(sqlite3* db, const std::string& sql) { check(db, sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr)); }

// Binds as the page's path stored it: there the value went through a JavaScript
// number, so an integral number is an integer and a text keeps no ".0".
int bind(sqlite3_stmt* statement, int position, const json& value) {
  switch (value.type()) {
    case json::value_t::boolean: return sqlite3_bind_int64(statement, position, value.get<bool>() ? 1 : 0);
    case json::value_t::number_integer: return sqlite3_bind_int64(statement, position, value.get<std::int64_t>());
    case json::value_t::number_unsigned: {
      const auto number = value.get<std::uint64_t>();
      if (number <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return sqlite3_bind_int64(statement, position, static_cast<std::int64_t>(number));
      }
      return sqlite3_bind_double(statement, position, static_cast<double>(number));
    }
    case json::value_t::number_float: {
      const double number = value.get<double>();
      if (std::trunc(number) == number && std::fabs(number) < 9.2e18) {
        return sqlite3_bind_int64(statement, position, static_cast<std::int64_t>(number));
      }
      return sqlite3_bind_double(statement, position, number);
    }
    case json::value_t::string: {
      const auto& text = value.get_ref<const std::string&>();
      return sqlite3_bind_text64(statement, position, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    default: return sqlite3_bind_null(statement, position);
  }
}

class Inserter final : public BackupRowSink {
 public:
  explicit Inserter(sqlite3* db) : db_(db) {}

  void row(const BackupTable& table, const BackupRow& row) override {
    // The accounts in place stay unless the file brings at least one.
    if (table.name == "user_accounts" && !accounts_emptied_) {
      execute(db_, "DELETE FROM user_accounts");
      accounts_emptied_ = true;
    }
    sqlite3_stmt* statement = statement_for(table, row);
    int position = 1;
    for (const auto& [column, value] : row) check(db_, bind(statement, position++, value));
    const int stepped = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    check(db_, stepped);
  }

 private:
  // The rows of a table nearly always name the same columns: the statement
  // made for the last such row is taken again when the names match.
  sqlite3_stmt* statement_for(const BackupTable& table, const BackupRow& row) {
    auto& kept = last_[table.name];
    const bool same = kept.columns.size() == row.size() &&
                      std::equal(row.begin(), row.end(), kept.columns.begin(),
                                 [](const auto& member, const std::string& column) { return member.first == column; });
    if (same) return kept.statement.get();
    std::string names;
    std::string places;
    std::vector<std::string> columns;
    for (std::size_t i = 0; i < row.size(); ++i) {
      // The file's text is used only to pick the known name it equals.
      const auto known = std::find(table.known_columns.begin(), table.known_columns.end(), row[i].first);
      names += (i ? "," : "") + std::string(*known);
      places += (i ? ",?" : "?") + std::to_string(i + 1);
      columns.emplace_back(*known);
    }
    const std::string sql = "INSERT INTO " + std::string(table.name) + " (" + names + ") VALUES (" + places + ")";
    sqlite3_stmt* raw = nullptr;
    kept = Prepared{};
    check(db_, sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr));
    kept.statement.reset(raw);
    kept.columns = std::move(columns);
    return raw;
  }

  struct Prepared {
    std::vector<std::string> columns;
    StatementHandle statement;
  };

  sqlite3* db_;
  bool accounts_emptied_ = false;
  std::map<std::string_view, Prepared> last_;
};

Outcome<BackupSummary> read_file(const std::filesystem::path& file, BackupRowSink* sink, const BackupProgress& progress) {
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  std::ifstream in(file, std::ios::binary);
  if (error || !in) return Failure{"fichier illisible : " + file.string()};
  const std::function<void(std::uint64_t)> consumed = [&](std::uint64_t bytes) {
    if (progress) progress(bytes, size);
  };
  return read_backup(in, sink, consumed);
}

}  // namespace

Outcome<BackupSummary> check_backup_file(const std::filesystem::path& file, const BackupProgress& progress) {
  return read_file(file, nullptr, progress);
}

Outcome<BackupSummary> restore_backup(sqlite3* db, const std::filesystem::path& file, const BackupProgress& progress) {
  try {
    execute(db, "BEGIN IMMEDIATE");
    try {
      execute(db, "PRAGMA defer_foreign_keys = ON");
      for (const auto table : restore_delete_order()) {
        if (table != "user_accounts") execute(db, "DELETE FROM " + std::string(table));
      }
      Outcome<BackupSummary> read = Failure{};
      {
        Inserter inserter(db);
        read = read_file(file, &inserter, progress);
      }
      if (const auto* failure = std::get_if<Failure>(&read)) throw std::runtime_error(failure->text);
      execute(db, "COMMIT");
      return read;
    } catch (...) {
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
  } catch (const std::runtime_error& error) {
    return Failure{error.what()};
  }
}

}  // namespace zanvek
