#include "sqlite_connection.hpp"

#include <stdexcept>
#include <string_view>
#include <utility>

namespace zanvek {

namespace {

// No per-connection mutex: a connection never serves two threads at once.
constexpr int kOpenFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;

constexpr const char* kAttachText =
    "Instruction ATTACH ou VACUUM refusée : la base de données ne peut être ni jointe à une autre, ni copiée, "
    "ni compactée.";
constexpr const char* kDetachText = "Instruction DETACH refusée : une base de données ne peut pas être détachée.";
constexpr const char* kWritableSchemaText =
    "Instruction PRAGMA writable_schema refusée : le schéma de la base de données ne peut pas être rendu modifiable.";
constexpr const char* kTransactionText =
    "Instruction BEGIN, COMMIT ou ROLLBACK refusée : un lot de requêtes ne peut ni ouvrir, ni valider, ni annuler "
    "de transaction ; il est tout entier une seule transaction.";
constexpr const char* kSchemaTableText =
    "Instruction refusée : la table du schéma de la base de données ne peut pas être modifiée.";

// What the guard refused last on this thread. The refusal fails the very call
// that asked (a VACUUM asks to attach its copy while it runs), so the caller
// reads it before anything else runs here.
thread_local const char* last_refusal = nullptr;

int refuse(const char* text) {
  last_refusal = text;
  return SQLITE_DENY;
}

// The data is non-null while the statements may not control transactions.
int authorize(void* no_transaction_control, int action, const char* first, const char*, const char*, const char*) {
  switch (action) {
    case SQLITE_ATTACH: return refuse(kAttachText);
    case SQLITE_DETACH: return refuse(kDetachText);
    case SQLITE_PRAGMA:
      return first && sqlite3_stricmp(first, "writable_schema") == 0 ? refuse(kWritableSchemaText) : SQLITE_OK;
    case SQLITE_TRANSACTION:
      return no_transaction_control ? refuse(kTransactionText) : SQLITE_OK;
    default: return SQLITE_OK;
  }
}

// What SQLite refuses on its own, before the guard is asked, known by its
// text: defensive mode a write to the schema table, whatever the table's name;
// a transaction a VACUUM.
const char* own_refusal(std::string_view message) {
  if (message.starts_with("table sqlite_") && message.ends_with(" may not be modified")) return kSchemaTableText;
  if (message == "cannot VACUUM from within a transaction") return kAttachText;
  return nullptr;
}

[[noreturn]] void open_failed(sqlite3* db, int code, const std::filesystem::path& file) {
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  // SQLite's own text does not say which file it could not open.
  if ((code & 0xff) == SQLITE_CANTOPEN) text += ": " + file.string();
  throw std::runtime_error(text);
}

}  // namespace

SqliteHandle open_sqlite(const std::filesystem::path& file, std::chrono::milliseconds busy_timeout) {
  sqlite3* raw = nullptr;
  const int code = sqlite3_open_v2(file.c_str(), &raw, kOpenFlags, nullptr);
  SqliteHandle db(raw);  // closed even when the open failed
  if (code != SQLITE_OK) open_failed(db.get(), code, file);
  int defensive = 0;
  if (sqlite3_busy_timeout(raw, static_cast<int>(busy_timeout.count())) != SQLITE_OK ||
      sqlite3_db_config(raw, SQLITE_DBCONFIG_DEFENSIVE, 1, &defensive) != SQLITE_OK || defensive != 1 ||
      sqlite3_exec(raw, "PRAGMA foreign_keys = ON; PRAGMA synchronous = FULL;", nullptr, nullptr, nullptr) !=
          SQLITE_OK) {
    throw std::runtime_error(sqlite3_errmsg(raw));
  }
  sqlite3_set_authorizer(raw, &authorize, nullptr);
  return db;
}

std::string sqlite_failure_text(sqlite3* db) {
  const std::string message = sqlite3_errmsg(db);
  const int code = sqlite3_errcode(db) & 0xff;
  if (code == SQLITE_AUTH && last_refusal) {
    return std::exchange(last_refusal, nullptr) + std::string(" (") + message + ")";
  }
  if (const char* refusal = code == SQLITE_ERROR ? own_refusal(message) : nullptr) {
    return refusal + std::string(" (") + message + ")";
  }
  return message;
}

TransactionControlRefused::TransactionControlRefused(sqlite3* db) : db_(db) {
  sqlite3_set_authorizer(db_, &authorize, db_);
}

TransactionControlRefused::~TransactionControlRefused() { sqlite3_set_authorizer(db_, &authorize, nullptr); }

}  // namespace zanvek
