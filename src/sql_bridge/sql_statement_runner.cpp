/*
 * Runs one statement in a fixed order: convert the parameters, compile, compare the counts, bind,
 * step, then read what changed. The order decides which fault is reported when there are several.
 * Nothing here begins or ends a transaction, so after a failure the caller has to roll back
 * whatever was already changed.
 */
#include "sql_statement_runner.hpp"

#include <climits>
#include <string>
#include <vector>

#include "sql_param.hpp"
#include "sqlite_connection.hpp"

namespace zanvek {

namespace {

Failure sqlite_failure(sqlite3* connection) { return Failure{sqlite_failure_text(connection)}; }

Outcome<std::vector<SqlValue>> convert_params(const SqlStatement& statement,
                                              std::span<const ExecResult> results_so_far) {
  // Text values are views into statement.params, so the statement must stay alive and unchanged
  // until they are bound.
  std::vector<SqlValue> values;
  values.reserve(statement.params.size());
  for (const auto& param : statement.params) {
    auto converted = json_param_to_sql(param, results_so_far);
    if (auto* fault = std::get_if<Failure>(&converted)) return std::move(*fault);
    values.push_back(std::get<SqlValue>(converted));
  }
  return values;
}

Outcome<StatementHandle> compile(sqlite3* connection, const std::string& sql) {
  // The length is passed as an int; a larger size could turn negative, which SQLite takes to mean
  // "read up to the first zero byte".
  if (sql.size() > static_cast<std::size_t>(INT_MAX)) return Failure{sqlite3_errstr(SQLITE_TOOBIG)};
  sqlite3_stmt* raw = nullptr;
  // The last argument would receive the rest of the text; passing null means anything after the
  // first statement is ignored.
  const int code = sqlite3_prepare_v3(connection, sql.data(), static_cast<int>(sql.size()), 0, &raw, nullptr);
  StatementHandle compiled(raw);
  if (code == SQLITE_OK) return compiled;
  std::string text = sqlite_failure_text(connection);
  // Where in the statement the fault lies is what the page's developer needs.
  if (const int offset = sqlite3_error_offset(connection); (code & 0xff) == SQLITE_ERROR && offset >= 0) {
    text += " in " + sql + " at offset " + std::to_string(offset);
  }
  return Failure{std::move(text)};
}

Failure wrong_count(std::size_t given, int needed) {
  return Failure{"Wrong number of parameters passed to query. Got " + std::to_string(given) + ", needed " +
                 std::to_string(needed)};
}

int bind(sqlite3_stmt* compiled, int position, const SqlValue& value) {
  struct Binder {
    sqlite3_stmt* compiled;
    int position;
    int operator()(std::nullptr_t) const { return sqlite3_bind_null(compiled, position); }
    int operator()(std::int64_t number) const { return sqlite3_bind_int64(compiled, position, number); }
    int operator()(double number) const { return sqlite3_bind_double(compiled, position, number); }
    int operator()(std::string_view text) const {
      // SQLITE_TRANSIENT makes SQLite copy the text before returning. The view comes from a
      // std::string, so even an empty one has a non-null pointer and is bound as empty text, not
      // NULL.
      return sqlite3_bind_text64(compiled, position, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
  };
  return std::visit(Binder{compiled, position}, value);
}

}  // namespace

Outcome<ExecResult> run_statement(sqlite3* connection, const SqlStatement& statement,
                                  std::span<const ExecResult> results_so_far) {
  // Parameters first: a refused parameter is reported even when the text is bad too.
  auto converted = convert_params(statement, results_so_far);
  if (auto* fault = std::get_if<Failure>(&converted)) return std::move(*fault);
  const auto& values = std::get<std::vector<SqlValue>>(converted);

  auto compiled_outcome = compile(connection, statement.sql);
  if (auto* fault = std::get_if<Failure>(&compiled_outcome)) return std::move(*fault);
  const StatementHandle compiled = std::get<StatementHandle>(std::move(compiled_outcome));
  // SQLite reports success with a null statement in this case, so the return code alone does not
  // reveal it.
  if (!compiled) {
    // Nothing but blanks, comments or semicolons: there is nothing to run.
    if (!values.empty()) return wrong_count(values.size(), 0);
    return Failure{"Statement text holds no SQL statement"};
  }

  // Counted before binding, so that surplus values get the count text rather
  // than SQLite's range error.
  const int needed = sqlite3_bind_parameter_count(compiled.get());
  if (values.size() != static_cast<std::size_t>(needed)) return wrong_count(values.size(), needed);
  for (std::size_t index = 0; index < values.size(); ++index) {
    // SQLite numbers parameters from 1, while the vector starts at 0.
    if (bind(compiled.get(), static_cast<int>(index) + 1, values[index]) != SQLITE_OK) return sqlite_failure(connection);
  }

  const int stepped = sqlite3_step(compiled.get());
  // A statement with RETURNING has made its changes by the time it gives its first row, so this
  // failure too relies on a rollback.
  if (stepped == SQLITE_ROW) return Failure{"Execute returned results - did you mean to call query?"};
  if (stepped != SQLITE_DONE) return sqlite_failure(connection);
  if (sqlite3_reset(compiled.get()) != SQLITE_OK) return sqlite_failure(connection);

  // Read before anything else runs on the connection. Both numbers persist: a SELECT without rows,
  // run after an UPDATE of two rows, also reports 2.
  const ExecResult result{
      .rowsAffected = static_cast<std::uint64_t>(sqlite3_changes64(connection)),
      .lastInsertId = sqlite3_last_insert_rowid(connection),
  };
  // The rows are already changed at this point. With a minimum of 1, an UPDATE that matches
  // nothing gives 0 < 1 and fails the statement.
  if (statement.minRowsAffected && result.rowsAffected < *statement.minRowsAffected) {
    return Failure{std::string(kDataChangedText)};
  }
  return result;
}

}  // namespace zanvek
