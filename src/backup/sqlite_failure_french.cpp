/*
 * Turns SQLite's error codes into French text in two forms. sqlite_failure_french returns a
 * sentence for the connection's last failure with SQLite's message behind it;
 * throw_restore_failure throws, with wording for a restore under way, and borrows the general
 * sentences only for rows the database refuses. Both choose by the primary code and look at the
 * extended one only for constraints. Where the code is read from the connection, that must happen
 * before another call on it replaces the failure.
 */
#include "sqlite_failure_french.hpp"

#include <filesystem>

#include "backup_reader.hpp"
#include "sqlite_connection.hpp"
#include "sqlite_handles.hpp"

namespace zanvek {

namespace {

const char* constraint_sentence(int extended) {
  switch (extended) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY: return "Une valeur qui doit être unique figure deux fois.";
    case SQLITE_CONSTRAINT_NOTNULL: return "Une valeur obligatoire manque.";
    case SQLITE_CONSTRAINT_FOREIGNKEY: return "Des lignes renvoient à des lignes absentes.";
    case SQLITE_CONSTRAINT_CHECK: return "Une valeur n’est pas permise dans sa colonne.";
    // Also reached by a plain SQLITE_CONSTRAINT without a subtype and by subtypes not named above,
    // such as a trigger's RAISE.
    default: return "Une règle de la base de données n’est pas respectée.";
  }
}

const char* sentence(int extended) {
  // The low byte is the primary code, so a subtype falls in with its family: SQLITE_IOERR_READ is
  // 266, and 266 & 0xff gives 10, SQLITE_IOERR.
  switch (extended & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return "La base de données est endommagée : restaurez la dernière sauvegarde.";
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return "La base de données est occupée par une autre opération : réessayez dans un instant.";
    case SQLITE_FULL: return "Disque plein : l’opération n’a pas pu se terminer.";
    case SQLITE_IOERR: return "Lecture ou écriture impossible sur le disque.";
    case SQLITE_READONLY:
    case SQLITE_PERM: return "La base de données ne peut pas être modifiée : accès en écriture refusé.";
    case SQLITE_CANTOPEN: return "La base de données ne peut pas être ouverte.";
    case SQLITE_NOMEM: return "Mémoire insuffisante pour terminer l’opération.";
    // Handed on whole, since the higher bits tell the constraints apart: SQLITE_CONSTRAINT_UNIQUE
    // is 2067, that is 19 + 8 * 256, and the low byte alone would leave only 19.
    case SQLITE_CONSTRAINT: return constraint_sentence(extended);
    case SQLITE_MISMATCH: return "Une valeur n’a pas le type attendu dans sa colonne.";
    default: return "La base de données a refusé l’opération.";
  }
}

// SQLite owns the message and may overwrite it at the connection's next call; joining it here
// makes a copy.
std::string with_sqlite_text(const std::string& text, sqlite3* db) {
  return text + " (" + sqlite3_errmsg(db) + ")";
}

// The pages the connection holds, written or still in its cache; 0 when they
// cannot be counted.
std::uint64_t database_bytes(sqlite3* db) {
  // Starts at 1 because the two answers are multiplied: 250 pages of 4096 bytes give 1024000.
  std::uint64_t bytes = 1;
  for (const char* pragma : {"PRAGMA page_count", "PRAGMA page_size"}) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, pragma, -1, &raw, nullptr) != SQLITE_OK) return 0;
    const StatementHandle statement(raw);
    if (sqlite3_step(raw) != SQLITE_ROW) return 0;
    bytes *= static_cast<std::uint64_t>(sqlite3_column_int64(raw, 0));
  }
  return bytes;
}

}  // namespace

void throw_restore_failure(sqlite3* db) { throw_restore_failure(db, sqlite3_extended_errcode(db)); }

void throw_restore_failure(sqlite3* db, int extended) {
  const std::filesystem::path file = sqlite3_db_filename(db, "main");
  const auto folder = file.parent_path().string();
  switch (extended & 0xff) {
    case SQLITE_CONSTRAINT:
    case SQLITE_MISMATCH:
    case SQLITE_TOOBIG:
    // SQLITE_TOOBIG and SQLITE_RANGE have no case in sentence() and get its default wording.
    case SQLITE_RANGE: throw std::runtime_error(with_another_backup(sentence(extended)));
    // The general sentence would say to restore the last backup, which is what is being done, so
    // this one points to the disk instead.
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      throw std::runtime_error(
          "Le disque a rendu des pages illisibles pendant la restauration : vérifiez le disque de l’ordinateur, puis "
          "restaurez de nouveau.");
    case SQLITE_FULL:
      throw DiskFull("Disque plein : libérez de la place sur le disque du dossier " + folder +
                         ", puis restaurez de nouveau.",
                     database_bytes(db));
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      throw std::runtime_error(
          "La base de données est occupée par une autre opération : restaurez de nouveau dans un instant.");
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PERM:
      throw std::runtime_error("La base de données du dossier " + folder +
                               " ne peut pas être modifiée : vérifiez que ce dossier et ses fichiers sont accessibles en "
                               "écriture, puis restaurez de nouveau.");
    // SQLITE_IOERR ends here with the codes that have no case above.
    default:
      throw std::runtime_error("Écriture impossible dans le dossier " + folder +
                               " : vérifiez le disque et sa place libre, puis restaurez de nouveau.");
  }
}

std::string sqlite_failure_french(sqlite3* db) {
  const int extended = sqlite3_extended_errcode(db);
  // A refusal of the connection's guard is already in French.
  if ((extended & 0xff) == SQLITE_AUTH) return sqlite_failure_text(db);
  return with_sqlite_text(sentence(extended), db);
}

}  // namespace zanvek
