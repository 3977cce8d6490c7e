#include "sql_batch.hpp"

#include "open_db.hpp"
#include "sql_statement_runner.hpp"

namespace zanvek {

namespace {

void roll_back_if_open(sqlite3* connection) {
  // Its outcome is not reported: the failure that led here is.
  if (!sqlite3_get_autocommit(connection)) sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
}

Outcome<std::vector<ExecResult>> run_statements(sqlite3* connection, const std::vector<SqlStatement>& statements) {
  // A statement that began, committed or rolled back a transaction would split
  // the batch, leaving part of it stored on its own.
  const TransactionControlRefused guard(connection);
  std::vector<ExecResult> results;
  results.reserve(statements.size());
  for (const auto& statement : statements) {
    auto outcome = run_statement(connection, statement, results);
    if (auto* fault = std::get_if<Failure>(&outcome)) return std::move(*fault);
    results.push_back(std::get<ExecResult>(outcome));
  }
  return results;
}

}  // namespace

Outcome<std::vector<ExecResult>> run_sql_batch(const std::filesystem::path& data_dir,
                                               const std::vector<SqlStatement>& statements, BatchOptions options) {
  auto opened = open_db(data_dir, options.busy_timeout);
  if (auto* fault = std::get_if<Failure>(&opened)) return std::move(*fault);
  const SqliteHandle connection = std::get<SqliteHandle>(std::move(opened));
  sqlite3* db = connection.get();

  // The write lock is taken before any statement runs, so a batch that cannot
  // get it has run nothing, and one that has it cannot be refused half-way.
  if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    return Failure{sqlite_failure_text(db)};
  }
  auto results = run_statements(db, statements);
  if (std::holds_alternative<Failure>(results)) {
    roll_back_if_open(db);
    return results;
  }
  if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    Failure fault{sqlite_failure_text(db)};
    roll_back_if_open(db);
    return fault;
  }
  return results;
}

}  // namespace zanvek
