/*
 * Runs single SQL statements on one SQLite connection, with their values given as a JSON list.
 * execute and select take the same path: prepare compiles the query and refuses a second
 * statement, bind_values fills the parameters and checks how many values came, and the statement
 * is then stepped until it ends. execute answers with change counts, while select passes each row
 * to SqlRowsJson and returns the text it built. Failures leave as std::runtime_error.
 */
#include "sql_connection.hpp"

#include <charconv>
#include <cstdint>
#include <string_view>

#include "sql_rows_json.hpp"
#include "sqlite_connection.hpp"

namespace zanvek {

namespace {

// N of "$N" or "?N"; 0 for any other parameter name.
std::size_t parameter_number(std::string_view name) {
  if (name.size() < 2 || (name[0] != '$' && name[0] != '?')) return 0;
  std::size_t number = 0;
  const auto digits = name.substr(1);
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // The digits must run to the end of the name: "$12" gives 12, while "$1a" and a number too large
  // for size_t give 0. "$0" also gives 0, so the caller refuses it like the others.
  if (error != std::errc() || end != digits.data() + digits.size()) return 0;
  return number;
}

void bind_value(sqlite3_stmt* statement, int index, const nlohmann::json& value) {
  int status = SQLITE_OK;
  switch (value.type()) {
    case nlohmann::json::value_t::null:
      status = sqlite3_bind_null(statement, index);
      break;
    case nlohmann::json::value_t::boolean:
      // SQLite has no boolean type.
      status = sqlite3_bind_int64(statement, index, value.get<bool>() ? 1 : 0);
      break;
    case nlohmann::json::value_t::number_integer:
      status = sqlite3_bind_int64(statement, index, value.get<std::int64_t>());
      break;
    case nlohmann::json::value_t::number_unsigned:
      // SQLite integers are signed 64-bit: 2^63 - 1 is still bound as an integer, 2^63 as a
      // double, which keeps its magnitude but not every digit of larger values.
      if (value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT64_MAX)) {
        status = sqlite3_bind_int64(statement, index, value.get<std::int64_t>());
      } else {
        status = sqlite3_bind_double(statement, index, value.get<double>());
      }
      break;
    case nlohmann::json::value_t::number_float:
      status = sqlite3_bind_double(statement, index, value.get<double>());
      break;
    case nlohmann::json::value_t::string: {
      const auto& text = value.get_ref<const std::string&>();
      status = sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
      break;
    }
    default: {
      // Lists and objects are stored as their JSON text.
      const auto text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
      // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed here: `text` is gone at the
      // end of this block, before the statement is stepped.
      status = sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
      break;
    }
  }
  if (status != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(sqlite3_db_handle(statement)));
}

void bind_values(sqlite3_stmt* statement, const nlohmann::json& values) {
  if (!values.is_array()) throw std::runtime_error("values must be a list");
  const int count = sqlite3_bind_parameter_count(statement);
  std::size_t needed = 0;
  // SQLite gives "$N" names an index by first appearance: in "$2 … $1", index 1 is "$2". The value
  // is therefore chosen by the number in the name and bound at SQLite's own index.
  for (int index = 1; index <= count; ++index) {
    const char* name = sqlite3_bind_parameter_name(statement, index);
    // A bare "?" has no name and takes the value of its own position.
    const std::size_t number = name ? parameter_number(name) : static_cast<std::size_t>(index);
    // A nameless parameter has its index, at least 1, as its number, so `name` is not null when
    // this throws.
    if (number == 0) throw std::runtime_error(std::string("unsupported parameter ") + name + ": use $1, $2, …");
    if (number > values.size()) {
      throw std::runtime_error("no value for parameter " + std::string(name ? name : "?") + ": " +
                     std::to_string(values.size()) + " value(s) given");
    }
    bind_value(statement, index, values[number - 1]);
    needed = std::max(needed, number);
  }
  // `needed` is the highest number used, not a count of parameters: a query with "$3" alone takes
  // three values.
  if (values.size() > needed) {
    throw std::runtime_error("the query takes " + std::to_string(needed) + " value(s) but " + std::to_string(values.size()) +
                   " were given");
  }
}

}  // namespace

SqlConnection::SqlConnection(const std::filesystem::path& file) {
  try {
    // Whatever type derived from std::runtime_error is thrown here, it goes on as the plain one
    // with the same message.
    db_ = open_sqlite(file);
  } catch (const std::runtime_error& error) {
    throw std::runtime_error(error.what());
  }
}

void SqlConnection::fail() const { throw std::runtime_error(sqlite_failure_text(db_.get())); }

StatementHandle SqlConnection::prepare(const std::string& query) {
  sqlite3_stmt* raw = nullptr;
  const char* tail = nullptr;
  if (sqlite3_prepare_v2(db_.get(), query.c_str(), static_cast<int>(query.size()), &raw, &tail) != SQLITE_OK) fail();
  // Owned from here on, so the throws below do not leak the statement.
  StatementHandle statement(raw);
  // SQLite reports success without a statement for a query that is empty or only comments.
  if (!statement) throw std::runtime_error("the query holds no statement");
  // Running only the first of several statements would report success for
  // work that never happened.
  const std::string rest(tail, query.c_str() + query.size());
  sqlite3_stmt* next = nullptr;
  // Compiling the rest lets SQLite judge it: spaces, comments or a lone semicolon give no
  // statement and pass, while text that does not compile fails the whole query.
  if (sqlite3_prepare_v2(db_.get(), rest.c_str(), static_cast<int>(rest.size()), &next, nullptr) != SQLITE_OK) fail();
  if (next) {
    sqlite3_finalize(next);
    throw std::runtime_error("the query holds more than one statement");
  }
  return statement;
}

nlohmann::ordered_json SqlConnection::execute(const std::string& query, const nlohmann::json& values) {
  auto statement = prepare(query);
  bind_values(statement.get(), values);
  // This total runs from the opening of the connection, so only its difference tells what this
  // statement did.
  const auto changes_before = sqlite3_total_changes64(db_.get());
  int status = SQLITE_ROW;
  while (status == SQLITE_ROW) status = sqlite3_step(statement.get());
  if (status != SQLITE_DONE) fail();
  // sqlite3_changes keeps the count of the last statement that changed rows:
  // a statement that changed none (a pragma, a CREATE) must say 0.
  const bool changed = sqlite3_total_changes64(db_.get()) != changes_before;
  // The insert id also belongs to the connection: a statement that inserts nothing reports the id
  // of an earlier insert, or 0 if there was none.
  return {{"rowsAffected", changed ? sqlite3_changes64(db_.get()) : 0},
          {"lastInsertId", static_cast<std::int64_t>(sqlite3_last_insert_rowid(db_.get()))}};
}

std::string SqlConnection::select(const std::string& query, const nlohmann::json& values) {
  auto statement = prepare(query);
  bind_values(statement.get(), values);
  SqlRowsJson rows(statement.get(), read_columns_);
  int status = SQLITE_ROW;
  while ((status = sqlite3_step(statement.get())) == SQLITE_ROW) rows.add_row();
  // An error partway drops the rows gathered so far; the caller gets the whole result or an
  // exception.
  if (status != SQLITE_DONE) fail();
  return rows.take();
}

}  // namespace zanvek
