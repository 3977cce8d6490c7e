#include "sqlite_failure_french.hpp"

#include "sqlite_connection.hpp"

namespace zanvek {

namespace {

const char* constraint_sentence(int extended) {
  switch (extended) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY: return "Une valeur qui doit être unique figure deux fois.";
    case SQLITE_CONSTRAINT_NOTNULL: return "Une valeur obligatoire manque.";
    case SQLITE_CONSTRAINT_FOREIGNKEY: return "Des lignes renvoient à des lignes absentes.";
    case SQLITE_CONSTRAINT_CHECK: return "Une valeur n’est pas permise dans sa colonne.";
    default: return "Une règle de la base de données n’est pas respectée.";
  }
}

const char* sentence(int extended) {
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
    case SQLITE_CONSTRAINT: return constraint_sentence(extended);
    case SQLITE_MISMATCH: return "Une valeur n’a pas le type attendu dans sa colonne.";
    default: return "La base de données a refusé l’opération.";
  }
}

}  // namespace

std::string sqlite_failure_french(sqlite3* db) {
  const int extended = sqlite3_extended_errcode(db);
  // A refusal of the connection's guard is already in French.
  if ((extended & 0xff) == SQLITE_AUTH) return sqlite_failure_text(db);
  return std::string(sentence(extended)) + " (" + sqlite3_errmsg(db) + ")";
}

}  // namespace zanvek
