#include "restore_in_place.hpp"

#include <algorithm>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "backup_restore.hpp"
#include "open_db.hpp"
#include "sqlite_connection.hpp"
#include "sqlite_failure_french.hpp"
#include "sqlite_handles.hpp"

namespace zanvek {

namespace {

namespace fs = std::filesystem;

constexpr const char* kUnreadableAccountsText =
    "Les comptes de la base actuelle sont illisibles et ce fichier n’en contient aucun : choisissez une sauvegarde "
    "qui contient les comptes.";

void run(sqlite3* db, const std::string& sql) {
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
    throw std::runtime_error(restore_failure_french(db));
  }
}

StatementHandle prepare(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
    throw std::runtime_error(restore_failure_french(db));
  }
  return StatementHandle(raw);
}

// The first column of every row of the answer; none when a row cannot be read.
std::optional<std::vector<std::string>> texts(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) return std::nullopt;
  const StatementHandle statement(raw);
  std::vector<std::string> found;
  int stepped = SQLITE_ROW;
  while ((stepped = sqlite3_step(raw)) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
    found.emplace_back(text ? text : "");
  }
  if (stepped != SQLITE_DONE) return std::nullopt;
  return found;
}

// The statements that made the tables, then the indexes, of the file in
// place: its own shape, older columns and keys included.
std::optional<std::vector<std::string>> schema_in_place(sqlite3* live) {
  return texts(live,
               "SELECT sql FROM sqlite_master WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
               "ORDER BY type <> 'table', rowid");
}

// The new file beside the database, gone once the restore is over however
// it ends, as is one a killed restore left.
class ScratchFile {
 public:
  explicit ScratchFile(fs::path path) : path_(std::move(path)) { remove(); }
  ~ScratchFile() { remove(); }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  const fs::path& path() const { return path_; }

  void remove() const {
    std::error_code ignored;
    fs::remove(path_, ignored);
    fs::remove(fs::path(path_.string() + "-journal"), ignored);
  }

 private:
  fs::path path_;
};

// Whether `statements` made every table a backup holds, in one transaction.
bool made_every_table(sqlite3* fresh, const std::vector<std::string>& statements) {
  run(fresh, "BEGIN");
  for (const auto& statement : statements) {
    if (sqlite3_exec(fresh, statement.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
      run(fresh, "ROLLBACK");
      return false;
    }
  }
  const auto tables = texts(fresh, "SELECT name FROM sqlite_master WHERE type = 'table'");
  for (const auto& table : backup_tables()) {
    if (!tables || std::find(tables->begin(), tables->end(), table.name) == tables->end()) {
      run(fresh, "ROLLBACK");
      return false;
    }
  }
  run(fresh, "COMMIT");
  return true;
}

// Opened without the settings every other connection gets at its opening,
// which read the schema: the damage may lie there. Only the fixed statements
// below run on it.
SqliteHandle open_in_place(const fs::path& file) {
  sqlite3* raw = nullptr;
  const int code = sqlite3_open_v2(file.c_str(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE,
                                   nullptr);
  SqliteHandle db(raw);
  int defensive = 0;
  if (code != SQLITE_OK || sqlite3_busy_timeout(raw, static_cast<int>(kBusyTimeout.count())) != SQLITE_OK ||
      sqlite3_db_config(raw, SQLITE_DBCONFIG_DEFENSIVE, 1, &defensive) != SQLITE_OK) {
    throw std::runtime_error("La base de données " + file.string() + " ne peut pas être ouverte (" +
                             (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(code)) +
                             ") : vérifiez que son dossier est accessible en écriture, puis restaurez de nouveau.");
  }
  return db;
}

// A scratch file never outlives a crash: no waiting on the disk for it, and
// rows whose parent the backup lacks go in as they were.
SqliteHandle open_scratch(const fs::path& path, int page_size) {
  auto fresh = open_sqlite(path);
  run(fresh.get(), "PRAGMA foreign_keys = OFF; PRAGMA synchronous = OFF; PRAGMA page_size = " +
                       std::to_string(page_size));
  return fresh;
}

// The accounts in place stay when the backup brings none.
void copy_accounts(sqlite3* live, sqlite3* fresh) {
  const auto& accounts = *find_backup_table("user_accounts");
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(live, "SELECT * FROM user_accounts", -1, &raw, nullptr) != SQLITE_OK) {
    throw std::runtime_error(kUnreadableAccountsText);
  }
  const StatementHandle read(raw);
  std::vector<int> kept;
  std::string names;
  std::string places;
  for (int column = 0; column < sqlite3_column_count(raw); ++column) {
    const char* name = sqlite3_column_name(raw, column);
    if (!accounts.column_index(name)) continue;
    names += (kept.empty() ? "" : ",") + std::string(name);
    places += kept.empty() ? "?" : ",?";
    kept.push_back(column);
  }
  run(fresh, "BEGIN");
  const auto insert = prepare(fresh, "INSERT INTO user_accounts (" + names + ") VALUES (" + places + ")");
  int stepped = SQLITE_ROW;
  while ((stepped = sqlite3_step(raw)) == SQLITE_ROW) {
    for (std::size_t i = 0; i < kept.size(); ++i) {
      sqlite3_bind_value(insert.get(), static_cast<int>(i + 1), sqlite3_column_value(raw, kept[i]));
    }
    const int inserted = sqlite3_step(insert.get());
    sqlite3_reset(insert.get());
    if (inserted != SQLITE_DONE) throw std::runtime_error(restore_failure_french(fresh));
  }
  if (stepped != SQLITE_DONE) throw std::runtime_error(kUnreadableAccountsText);
  run(fresh, "COMMIT");
}

void check_sound(sqlite3* fresh) {
  const auto findings = texts(fresh, "PRAGMA quick_check");
  if (findings && findings->size() == 1 && findings->front() == "ok") return;
  throw std::runtime_error("La base refaite à partir de ce fichier n’est pas saine" +
                           (findings && !findings->empty() ? " (" + findings->front() + ")" : std::string()) +
                           " : vérifiez le disque de l’ordinateur, puis restaurez de nouveau.");
}

// Every page of `fresh` over the database in place, in one write transaction
// of it: a reader sees the whole change or none of it, and SQLite tells the
// other connections that the schema changed.
void copy_over(sqlite3* fresh, sqlite3* live) {
  sqlite3_backup* backup = sqlite3_backup_init(live, "main", fresh, "main");
  if (!backup) throw std::runtime_error(restore_failure_french(live));
  const int stepped = sqlite3_backup_step(backup, -1);
  sqlite3_backup_finish(backup);
  if (stepped != SQLITE_DONE) throw std::runtime_error(restore_failure_french(live, stepped));
  // The copy leaves its pages in the write-ahead log; the next opening need
  // not replay them.
  sqlite3_exec(live, "PRAGMA wal_checkpoint(PASSIVE)", nullptr, nullptr, nullptr);
}

}  // namespace

Outcome<BackupSummary> restore_in_place(const fs::path& data_dir, const fs::path& file,
                                        const std::vector<std::string>& schema, const BackupProgress& progress) {
  // One new file beside the database: a second restore waits for the first.
  static std::mutex one_at_a_time;
  const std::lock_guard lock(one_at_a_time);
  try {
    auto live = open_in_place(data_dir / kDatabaseFileName);
    // A file whose very header is damaged cannot be written over: known
    // before the long reading.
    const auto page_size = texts(live.get(), "PRAGMA page_size");
    if (!texts(live.get(), "PRAGMA schema_version") || !page_size || page_size->empty()) {
      throw std::runtime_error(restore_failure_french(live.get()));
    }

    const ScratchFile scratch(data_dir / (std::string(kDatabaseFileName) + ".restauration"));
    auto fresh = open_scratch(scratch.path(), std::stoi(page_size->front()));
    const auto own_schema = schema_in_place(live.get());
    if (!own_schema || !made_every_table(fresh.get(), *own_schema)) {
      if (!made_every_table(fresh.get(), schema)) {
        throw std::runtime_error(
            "Les tables de la base ne peuvent pas être recréées : relancez l’application, puis restaurez de nouveau.");
      }
    }
    auto summary = value_or_throw(fill_from_backup(fresh.get(), file, progress));
    if (!summary.replaces_accounts) copy_accounts(live.get(), fresh.get());
    check_sound(fresh.get());
    copy_over(fresh.get(), live.get());
    return summary;
  } catch (const std::runtime_error& error) {
    return Failure{error.what()};
  }
}

}  // namespace zanvek
