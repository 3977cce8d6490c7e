/*
 * Streams the database as JSON text assembled by hand. A read transaction is opened first, then
 * the rows are counted for progress, then the tables are walked in their fixed order. Each cell is
 * turned into text according to its SQLite type and appended to one shared buffer, which goes to
 * the stream between rows when it is large enough and once more at the end. An exception on the
 * way leaves whatever was already sent in the stream, so a partial document is possible.
 */
#include "backup_writer.hpp"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "backup_tables.hpp"
#include "js_json_text.hpp"
#include "services/json_string.hpp"
#include "sqlite_failure_french.hpp"
#include "sqlite_handles.hpp"

namespace zanvek {

namespace {

// Rows are handed to the stream in slices of about this size.
constexpr std::size_t kFlushBytes = 1 << 16;

// SQLITE_ROW and SQLITE_DONE pass too, so one check serves prepare, exec and step. The text comes
// from the connection, so call this before anything else runs on it.
void check(sqlite3* db, int code) {
  if (code != SQLITE_OK && code != SQLITE_DONE && code != SQLITE_ROW) throw std::runtime_error(sqlite_failure_french(db));
}

// SQLite leaves `raw` null when preparing fails, so throwing before the handle exists leaks
// nothing.
StatementHandle prepare(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* raw = nullptr;
  check(db, sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr));
  return StatementHandle(raw);
}

std::uint64_t count_rows(sqlite3* db) {
  std::uint64_t total = 0;
  for (const auto& table : backup_tables()) {
    auto statement = prepare(db, "SELECT count(*) FROM " + std::string(table.name));
    check(db, sqlite3_step(statement.get()));
    total += static_cast<std::uint64_t>(sqlite3_column_int64(statement.get(), 0));
  }
  return total;
}

// A BLOB reaches the page as a list of byte values, and was written so.
void append_blob(std::string& out, sqlite3_stmt* statement, int column) {
  // Unsigned bytes matter here: 0xFF must come out as 255, not -1. The blob pointer is null for an
  // empty blob, which the size test keeps from being read.
  const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(statement, column));
  const int size = sqlite3_column_bytes(statement, column);
  if (size == 0) {
    out += "[]";
    return;
  }
  out += "[\n";
  for (int i = 0; i < size; ++i) {
    if (i > 0) out += ",\n";
    out += "          ";
    out += std::to_string(bytes[i]);
  }
  out += "\n        ]";
}

void append_value(std::string& out, sqlite3_stmt* statement, int column) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: out += std::to_string(sqlite3_column_int64(statement, column)); break;
    case SQLITE_FLOAT: append_js_number(out, sqlite3_column_double(statement, column)); break;
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
      append_json_string(out, {text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))});
      break;
    }
    case SQLITE_BLOB: append_blob(out, statement, column); break;
    default: out += "null"; break;
  }
}

// Commits the read transaction however the writing ends.
class ReadTransaction {
 public:
  // BEGIN alone reads nothing: the snapshot is fixed by the first SELECT, which is the row count.
  // If BEGIN fails, the destructor does not run and no COMMIT is sent.
  explicit ReadTransaction(sqlite3* db) : db_(db) { check(db, sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr)); }
  ~ReadTransaction() { sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr); }
  ReadTransaction(const ReadTransaction&) = delete;
  ReadTransaction& operator=(const ReadTransaction&) = delete;

 private:
  sqlite3* db_;
};

// Stops at the first refused write, while errno still says why.
void send(std::ostream& out, std::string& text) {
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (!out) throw std::system_error(errno, std::generic_category(), "Écriture du fichier impossible.");
  text.clear();
}

}  // namespace

void write_backup(sqlite3* db, std::ostream& out, std::string_view created_at, const BackupProgress& progress) {
  // Declared before the statements so that it is destroyed after them. Counting inside the same
  // transaction makes `done` end equal to `total`, even if another connection writes meanwhile.
  ReadTransaction snapshot(db);
  const std::uint64_t total = count_rows(db);
  std::uint64_t done = 0;
  std::string text = "{\n  \"app\": \"ZANVEK_OFFLINE\",\n  \"version\": 7,\n  \"created_at\": ";
  append_json_string(text, created_at);
  text += ",\n  \"tables\": {";
  bool first_table = true;
  for (const auto& table : backup_tables()) {
    text += first_table ? "\n    " : ",\n    ";
    first_table = false;
    append_json_string(text, table.name);
    text += ": [";
    auto statement = prepare(db, "SELECT * FROM " + std::string(table.name));
    const int columns = sqlite3_column_count(statement.get());
    // Indented, escaped keys are built once per table and reused for each row. They come from the
    // columns the table really has, not from `known_columns`.
    std::vector<std::string> keys;
    for (int column = 0; column < columns; ++column) {
      std::string key = "        ";
      append_json_string(key, sqlite3_column_name(statement.get(), column));
      keys.push_back(key + ": ");
    }
    bool first_row = true;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement.get())) == SQLITE_ROW) {
      text += first_row ? "\n      {" : ",\n      {";
      first_row = false;
      for (int column = 0; column < columns; ++column) {
        text += column == 0 ? "\n" : ",\n";
        text += keys[static_cast<std::size_t>(column)];
        append_value(text, statement.get(), column);
      }
      text += columns == 0 ? "}" : "\n      }";
      ++done;
      // Tested only after a complete row, so one large row can take the buffer well past the
      // limit.
      if (text.size() >= kFlushBytes) {
        send(out, text);
        if (progress) progress(done, total);
      }
    }
    // The loop also ends on an error; without this check a table that fails halfway would pass for
    // a shorter one.
    check(db, step);
    text += first_row ? "]" : "\n    ]";
  }
  text += "\n  }\n}";
  send(out, text);
  // The stream may still hold bytes in its own buffer; flushing brings a refusal out here, before
  // the last progress report announces the end.
  out.flush();
  if (!out) throw std::system_error(errno, std::generic_category(), "Écriture du fichier impossible.");
  if (progress) progress(done, total);
}

std::string backup_timestamp() {
  const auto now = std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
  const auto since_epoch = now.time_since_epoch();
  const std::time_t seconds = std::chrono::duration_cast<std::chrono::seconds>(since_epoch).count();
  // The remainder of the whole seconds: 1740816930123 ms splits into 1740816930 s and 123 ms.
  const auto millis = static_cast<int>((since_epoch % std::chrono::seconds(1)).count());
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
  return text;
}

}  // namespace zanvek
