#include "sql_batch.hpp"

#include <algorithm>
#include <thread>

#include "open_db.hpp"
#include "sql_statement_runner.hpp"

namespace zanvek {

namespace {

// Never shown: the page that sent the batch is closing with the application.
constexpr const char* kExitingText = "Lot annulé : l’application se ferme.";

// SQLite's own busy timeout sleeps through an exit; this wait looks at it
// between short sleeps.
struct LockWait {
  std::chrono::milliseconds timeout;
  std::stop_token stop;
  std::chrono::steady_clock::time_point started{};
};

int wait_for_lock(void* data, int tries) {
  auto& wait = *static_cast<LockWait*>(data);
  const auto now = std::chrono::steady_clock::now();
  if (tries == 0) wait.started = now;
  if (wait.stop.stop_requested() || now - wait.started >= wait.timeout) return 0;
  std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(std::chrono::milliseconds(10),
                                                                            wait.started + wait.timeout - now));
  return 1;
}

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
  // Outlives the connection, which may call it until it is closed.
  LockWait lock_wait{.timeout = options.busy_timeout, .stop = options.stop};
  auto opened = open_db(data_dir, options.busy_timeout);
  if (auto* fault = std::get_if<Failure>(&opened)) return std::move(*fault);
  const SqliteHandle connection = std::get<SqliteHandle>(std::move(opened));
  sqlite3* db = connection.get();
  if (options.stop.stop_requested()) return Failure{kExitingText};
  sqlite3_busy_handler(db, &wait_for_lock, &lock_wait);
  // Ends a statement under way; the batch then rolls back.
  const std::stop_callback interrupt(options.stop, [db] { sqlite3_interrupt(db); });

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
