#include "restore_in_place.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <iterator>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "backup_restore.hpp"
#include "database_files.hpp"
#include "open_db.hpp"
#include "sqlite_connection.hpp"
#include "sqlite_failure_french.hpp"
#include "sqlite_handles.hpp"
#include "unique_fd.hpp"
#include "services/write_failure_french.hpp"

namespace zanvek {

namespace {

namespace fs = std::filesystem;

constexpr const char* kUnreadableAccountsText =
    "Les comptes de la base actuelle sont illisibles et ce fichier n’en contient aucun : choisissez une sauvegarde "
    "qui contient les comptes.";

void run(sqlite3* db, const std::string& sql) {
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) throw_restore_failure(db);
}

StatementHandle prepare(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) throw_restore_failure(db);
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

// Whether SQLite takes the header and the schema of the file open on `db`:
// `damaged` when they are unreadable or of a format it does not know,
// `failed` when something else stood in the way (a lock, the disk), which
// `db`'s last failure tells.
enum class Loading { whole, damaged, failed };

Loading load(sqlite3* db) {
  sqlite3_stmt* raw = nullptr;
  int code = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &raw, nullptr);
  const StatementHandle statement(raw);
  if (code == SQLITE_OK) code = sqlite3_step(raw);
  if (code == SQLITE_ROW) return Loading::whole;
  switch (code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_ERROR: return Loading::damaged;
    default: return Loading::failed;
  }
}

void remove_scratch(const fs::path& path) {
  std::error_code ignored;
  fs::remove(path, ignored);
  fs::remove(with_suffix(path, "-journal"), ignored);
}

// The new file beside the database, gone once the restore is over however
// it ends, unless it took the database's place.
class ScratchFile {
 public:
  explicit ScratchFile(fs::path path) : path_(std::move(path)) { remove_scratch(path_); }
  ~ScratchFile() { remove_scratch(path_); }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  const fs::path& path() const { return path_; }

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
// below run on it. Its closing writes nothing into a file it may set aside.
SqliteHandle open_in_place(const fs::path& file) {
  sqlite3* raw = nullptr;
  const int code = sqlite3_open_v2(file.c_str(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE,
                                   nullptr);
  SqliteHandle db(raw);
  int defensive = 0;
  if (code != SQLITE_OK || sqlite3_busy_timeout(raw, static_cast<int>(kBusyTimeout.count())) != SQLITE_OK ||
      sqlite3_db_config(raw, SQLITE_DBCONFIG_DEFENSIVE, 1, &defensive) != SQLITE_OK ||
      sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr) != SQLITE_OK) {
    throw std::runtime_error("La base de données " + file.string() +
                             " ne peut pas être ouverte : vérifiez que son dossier est accessible en écriture, puis "
                             "restaurez de nouveau.");
  }
  return db;
}

// No waiting on the disk while the scratch file fills (it is synced once whole
// where it takes the database's place), and rows whose parent the backup lacks
// go in as they were. An empty page size leaves SQLite's own.
[[noreturn]] void scratch_failed(const fs::path& path, int error) {
  throw std::runtime_error("La restauration ne peut pas créer son fichier de travail dans le dossier " +
                           path.parent_path().string() + " (" + write_failure_reason(error) +
                           ") : vérifiez que ce dossier est accessible en écriture, puis restaurez de nouveau.");
}

SqliteHandle open_scratch(const fs::path& path, const std::string& page_size) {
  // Made here first: a refusal then has the system's own reason, which
  // SQLite's English text lacks.
  const UniqueFd made(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
  if (!made) scratch_failed(path, errno);
  SqliteHandle fresh;
  try {
    fresh = open_sqlite(path);
  } catch (const std::runtime_error&) {
    scratch_failed(path, 0);
  }
  run(fresh.get(), "PRAGMA foreign_keys = OFF; PRAGMA synchronous = OFF");
  if (!page_size.empty()) run(fresh.get(), "PRAGMA page_size = " + page_size);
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
    if (inserted != SQLITE_DONE) throw_restore_failure(fresh);
  }
  if (stepped != SQLITE_DONE) throw std::runtime_error(kUnreadableAccountsText);
  run(fresh, "COMMIT");
}

void check_sound(sqlite3* fresh) {
  const auto findings = texts(fresh, "PRAGMA quick_check");
  if (findings && findings->size() == 1 && findings->front() == "ok") return;
  throw std::runtime_error(
      "La base refaite à partir de ce fichier n’est pas saine : vérifiez le disque de l’ordinateur, puis restaurez de "
      "nouveau.");
}

// Every page of `fresh` over the database in place, in one write transaction
// of it: a reader sees the whole change or none of it, and SQLite tells the
// other connections that the schema changed. False when the file in place is
// too damaged to be written over; nothing of it has changed then.
bool copied_over(sqlite3* fresh, sqlite3* live) {
  sqlite3_backup* backup = sqlite3_backup_init(live, "main", fresh, "main");
  if (!backup) throw_restore_failure(live);
  const int stepped = sqlite3_backup_step(backup, -1);
  sqlite3_backup_finish(backup);
  if (stepped == SQLITE_DONE) {
    // The copy leaves its pages in the write-ahead log; the next opening need
    // not replay them.
    sqlite3_exec(live, "PRAGMA wal_checkpoint(PASSIVE)", nullptr, nullptr, nullptr);
    return true;
  }
  if ((stepped & 0xff) == SQLITE_CORRUPT || (stepped & 0xff) == SQLITE_NOTADB) return false;
  throw_restore_failure(live, stepped);
}

[[noreturn]] void set_aside_failed(const fs::path& database, int error) {
  throw std::runtime_error("Le fichier endommagé " + database.string() + " ne peut pas être mis de côté (" +
                           write_failure_reason(error) +
                           ") : vérifiez que son dossier est accessible en écriture, puis restaurez de nouveau.");
}

// On the disk before anything names it in the database's place.
void sync(const fs::path& path, const fs::path& database) {
  const UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file || ::fsync(file.get()) != 0) set_aside_failed(database, errno);
}

// "zanvek-endommagee-<date>-<time>.db" in the database's folder, with "-2",
// "-3"… when a restore of the same second took it.
fs::path aside_path(const fs::path& database) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
  for (int number = 1;; ++number) {
    const std::string tail = number > 1 ? "-" + std::to_string(number) : "";
    const auto path = database.parent_path() / ("zanvek-endommagee-" + std::string(stamp) + tail + ".db");
    std::error_code ignored;
    const bool taken = fs::exists(path, ignored) || std::any_of(std::begin(kCompanions), std::end(kCompanions),
                                                                [&](const char* companion) {
                                                                  return fs::exists(with_suffix(path, companion), ignored);
                                                                });
    if (!taken) return path;
  }
}

// The damaged file keeps a dated name (a second name first, so that
// "zanvek.db" is never missing), its journals go with it, so that none is
// ever played into the new file, and the scratch file takes its place. A
// restore killed on the way leaves the damaged file in place or aside, never
// deleted. Returns the dated name.
fs::path set_aside_for(const fs::path& scratch, const fs::path& database) {
  sync(scratch, database);
  const auto aside = aside_path(database);
  if (::link(database.c_str(), aside.c_str()) != 0) set_aside_failed(database, errno);
  for (const char* companion : kCompanions) {
    const auto journal = with_suffix(database, companion);
    if (::rename(journal.c_str(), with_suffix(aside, companion).c_str()) != 0 && errno != ENOENT) {
      set_aside_failed(database, errno);
    }
  }
  if (::rename(scratch.c_str(), database.c_str()) != 0) set_aside_failed(database, errno);
  sync(database.parent_path(), database);
  return aside;
}

std::uintmax_t size_or_zero(const fs::path& file) {
  std::error_code missing;
  const auto size = fs::file_size(file, missing);
  return missing ? 0 : size;
}

// What a refusal for space must say: how much the restore needs, from the
// size the restored database takes (known once it is whole, else at least
// what it held when the space ran out) and at least the present database's.
class SpaceNeed {
 public:
  SpaceNeed(fs::path database, fs::path scratch) : database_(std::move(database)), scratch_(std::move(scratch)) {}

  void filled() { filled_ = true; }
  void setting_aside() { copies_ = 1; }

  std::string text(const DiskFull& full) const {
    const auto restored = filled_ ? size_or_zero(scratch_) : full.bytes;
    const auto present = size_or_zero(database_);
    const auto size = std::max<std::uintmax_t>(restored, present);
    constexpr std::uintmax_t kMegabyte = 1024 * 1024;
    const auto megabytes = std::max<std::uintmax_t>(1, (copies_ * size + kMegabyte - 1) / kMegabyte);
    return "Place insuffisante sur le disque du dossier " + database_.parent_path().string() +
           " : la restauration a besoin d’environ " + std::to_string(megabytes) + " Mo de place libre (" +
           (copies_ == 2 ? "deux fois la taille de la base" : "la taille de la base") +
           ") ; libérez de la place, puis restaurez de nouveau.";
  }

 private:
  fs::path database_;
  fs::path scratch_;
  bool filled_ = false;
  // The scratch file, and the copy of it that goes through the database's
  // write-ahead log; only the first when the file is set aside.
  std::uintmax_t copies_ = 2;
};

}  // namespace

Outcome<RestoreReport> restore_in_place(const fs::path& data_dir, const fs::path& file,
                                        const std::vector<std::string>& schema, const BackupProgress& progress) {
  // One new file beside the database: a second restore waits for the first.
  static std::mutex one_at_a_time;
  const std::lock_guard lock(one_at_a_time);
  const fs::path database = data_dir / kDatabaseFileName;
  const ScratchFile scratch(scratch_path(data_dir));
  SpaceNeed space(database, scratch.path());
  try {
    auto live = open_in_place(database);
    const auto loading = load(live.get());
    if (loading == Loading::failed) throw_restore_failure(live.get());
    // A file SQLite cannot load is never written over: it is set aside whole.
    const bool mend = loading == Loading::whole;
    if (!mend) space.setting_aside();
    const auto page_size = mend ? texts(live.get(), "PRAGMA page_size") : std::nullopt;
    auto fresh = open_scratch(scratch.path(), page_size && !page_size->empty() ? page_size->front() : "");
    const auto own_schema = mend ? schema_in_place(live.get()) : std::nullopt;
    if (!own_schema || !made_every_table(fresh.get(), *own_schema)) {
      if (!made_every_table(fresh.get(), schema)) {
        throw std::runtime_error(
            "Les tables de la base ne peuvent pas être recréées : relancez l’application, puis restaurez de nouveau.");
      }
    }
    auto summary = value_or_throw(fill_from_backup(fresh.get(), file, progress));
    space.filled();
    if (!summary.replaces_accounts) copy_accounts(live.get(), fresh.get());
    check_sound(fresh.get());
    if (mend && copied_over(fresh.get(), live.get())) return RestoreReport{std::move(summary), {}};
    fresh.reset();
    live.reset();
    return RestoreReport{std::move(summary), set_aside_for(scratch.path(), database)};
  } catch (const DiskFull& full) {
    return Failure{space.text(full)};
  } catch (const std::runtime_error& error) {
    return Failure{error.what()};
  }
}

std::optional<std::string> database_load_damage(const fs::path& data_dir) {
  const fs::path database = data_dir / kDatabaseFileName;
  std::error_code error;
  if (!fs::is_regular_file(database, error)) return std::nullopt;
  try {
    const auto live = open_in_place(database);
    if (load(live.get()) == Loading::damaged) return std::string(sqlite3_errmsg(live.get()));
  } catch (const std::runtime_error&) {
    // Not reached, so no damage known.
  }
  return std::nullopt;
}

void remove_unfinished_restore(const fs::path& data_dir) { remove_scratch(scratch_path(data_dir)); }

}  // namespace zanvek
