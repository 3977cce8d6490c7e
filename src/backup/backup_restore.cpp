#include "backup_restore.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <span>
#include <stdexcept>
#include <type_traits>
#include <string>
#include <unordered_map>
#include <variant>

#include "backup_read_ahead.hpp"
#include "sqlite_failure_french.hpp"
#include "sqlite_handles.hpp"

namespace zanvek {

namespace {

void check(sqlite3* db, int code) {
  if (code != SQLITE_OK && code != SQLITE_DONE) throw_restore_failure(db);
}

void execute(sqlite3* db, const std::string& sql) { check(db, sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr)); }

// Binds as the page's path stored it: there the value went through a JavaScript
// number, so an integral number is an integer and a text keeps no ".0".
int bind_number(sqlite3_stmt* statement, int position, double number) {
  if (std::trunc(number) == number && std::fabs(number) < 9.2e18) {
    return sqlite3_bind_int64(statement, position, static_cast<std::int64_t>(number));
  }
  return sqlite3_bind_double(statement, position, number);
}

// Texts are bound without a copy: the row outlives the step.
int bind(sqlite3_stmt* statement, int position, const BackupValue& value) {
  return std::visit(
      [&](const auto& held) {
        using Held = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<Held, std::nullptr_t>) {
          return sqlite3_bind_null(statement, position);
        } else if constexpr (std::is_same_v<Held, bool>) {
          return sqlite3_bind_int64(statement, position, held ? 1 : 0);
        } else if constexpr (std::is_same_v<Held, std::int64_t>) {
          return sqlite3_bind_int64(statement, position, held);
        } else if constexpr (std::is_same_v<Held, std::uint64_t>) {
          if (held <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return sqlite3_bind_int64(statement, position, static_cast<std::int64_t>(held));
          }
          return sqlite3_bind_double(statement, position, static_cast<double>(held));
        } else if constexpr (std::is_same_v<Held, double>) {
          return bind_number(statement, position, held);
        } else {
          return sqlite3_bind_text64(statement, position, held.data(), held.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
      },
      value);
}

// A statement per row opens and searches the table and its indexes anew for
// every row, three times the cost of a plain INSERT … SELECT: the rows of a
// run go in by statements of up to kBackupRunRows rows.
class Inserter final : public BackupRunSink {
 public:
  explicit Inserter(sqlite3* db)
      : db_(db), variables_(static_cast<std::size_t>(sqlite3_limit(db, SQLITE_LIMIT_VARIABLE_NUMBER, -1))) {}

  void rows(const BackupTable& table, std::span<const BackupRow> rows) override {
    auto& kept = statements_for(table, rows.front());
    const std::size_t many = std::min(kBackupRunRows, variables_ / rows.front().size());
    while (many > 1 && rows.size() >= many) {
      if (!kept.many) kept.many = prepare(table, rows.front(), many);
      insert(kept.many.get(), rows.first(many));
      rows = rows.subspan(many);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) insert(kept.one.get(), rows.subspan(i, 1));
  }

 private:
  struct Prepared {
    std::vector<std::size_t> columns;
    StatementHandle one;
    StatementHandle many;  // made once a run is long enough
  };

  void insert(sqlite3_stmt* statement, std::span<const BackupRow> rows) {
    int position = 1;
    for (const auto& row : rows) {
      for (const auto& member : row) check(db_, bind(statement, position++, member.value));
    }
    const int stepped = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    check(db_, stepped);
  }

  // The rows of a table nearly always name the same columns: the statements
  // made for the last such rows are taken again when the columns match.
  Prepared& statements_for(const BackupTable& table, const BackupRow& row) {
    auto& kept = last_[&table];
    const bool same = std::equal(row.begin(), row.end(), kept.columns.begin(), kept.columns.end(),
                                 [](const BackupMember& member, std::size_t column) { return member.column == column; });
    if (same) return kept;
    kept = Prepared{};
    for (const auto& member : row) kept.columns.push_back(member.column);
    kept.one = prepare(table, row, 1);
    return kept;
  }

  // INSERT INTO table (columns of `row`) VALUES (?,…),… for `count` rows.
  StatementHandle prepare(const BackupTable& table, const BackupRow& row, std::size_t count) {
    std::string names;
    std::string places;
    for (std::size_t i = 0; i < row.size(); ++i) {
      names += (i ? "," : "") + std::string(table.known_columns[row[i].column]);
      places += i ? ",?" : "(?";
    }
    places += ')';
    std::string sql = "INSERT INTO " + std::string(table.name) + " (" + names + ") VALUES " + places;
    for (std::size_t i = 1; i < count; ++i) sql += "," + places;
    sqlite3_stmt* raw = nullptr;
    check(db_, sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr));
    return StatementHandle(raw);
  }

  sqlite3* db_;
  std::size_t variables_;  // the most parameters a statement may have
  std::unordered_map<const BackupTable*, Prepared> last_;
};

// Opens the file for `reading`, which is told the bytes read for the progress.
template <typename Reading>
Outcome<BackupSummary> read_file(const std::filesystem::path& file, const BackupProgress& progress, Reading reading) {
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  std::ifstream in(file, std::ios::binary);
  if (error || !in) return Failure{with_another_backup("fichier illisible : " + file.string())};
  const std::function<void(std::uint64_t)> consumed = [&](std::uint64_t bytes) {
    if (progress) progress(bytes, size);
  };
  return reading(in, consumed);
}

}  // namespace

Outcome<BackupSummary> check_backup_file(const std::filesystem::path& file, const BackupProgress& progress) {
  return read_file(file, progress, [](std::istream& in, const auto& consumed) { return read_backup(in, nullptr, consumed); });
}

Outcome<BackupSummary> fill_from_backup(sqlite3* db, const std::filesystem::path& file, const BackupProgress& progress) {
  try {
    execute(db, "BEGIN IMMEDIATE");
    try {
      Outcome<BackupSummary> read = Failure{};
      {
        Inserter inserter(db);
        read = read_file(file, progress,
                         [&](std::istream& in, const auto& consumed) { return read_backup_ahead(in, inserter, consumed); });
      }
      auto summary = value_or_throw(std::move(read));
      execute(db, "COMMIT");
      return summary;
    } catch (...) {
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
  } catch (const DiskFull&) {
    throw;
  } catch (const std::runtime_error& error) {
    return Failure{error.what()};
  }
}

}  // namespace zanvek
