#include <fstream>

#include <gtest/gtest.h>

#include "backup_test_schema.hpp"
#include "open_db.hpp"
#include "restore_in_place.hpp"
#include "temp_folder.hpp"

namespace zanvek {
namespace {

namespace fs = std::filesystem;

const std::string kAnotherBackup = " Choisissez une autre sauvegarde : ce fichier ne peut pas être restauré.";

// Rows enough for many statements of many rows, one naming other columns
// amid them, and one text long enough to fill a batch alone.
std::string many_categories() {
  std::string rows;
  for (int id = 1; id <= 20'000; ++id) {
    rows += (id > 1 ? "," : "") + std::string(R"({"id":)") + std::to_string(id) + R"(,"name":"Catégorie )" +
            std::to_string(id) + "\"}";
    if (id == 10'000) rows += R"(,{"name":"Sans numéro"})";
  }
  return rows + R"(,{"id":20001,"name":")" + std::string(3'000'000, 'x') + "\"}";
}

std::string file_of(const std::string& rows) {
  return R"({"app":"ZANVEK_OFFLINE","tables":{"settings":[{"key":"k","value":"v"}],)"
         R"("user_accounts":[{"id":1,"role":"manager","username":"gerant"}],"categories":[)" +
         rows + "]}}";
}

// A data folder whose database holds one category, with names held unique.
struct Pharmacy {
  testing::TempFolder folder;

  Pharmacy() {
    const auto db = schema_db(database().c_str());
    sqlite3_exec(db.get(),
                 "PRAGMA journal_mode = WAL; CREATE UNIQUE INDEX category_names ON categories (name);"
                 "INSERT INTO categories VALUES (1, 'Avant'); INSERT INTO settings VALUES ('k', 'avant');"
                 "INSERT INTO user_accounts (id, role, username) VALUES (1, 'manager', 'gerant')",
                 nullptr, nullptr, nullptr);
  }

  fs::path database() const { return folder.path() / kDatabaseFileName; }

  std::string restored(const std::string& text, const std::vector<std::string>& schema = {}) const {
    const auto path = folder.path() / "sauvegarde.json";
    std::ofstream(path, std::ios::binary) << text;
    const auto outcome = restore_in_place(folder.path(), path, schema, {});
    if (const auto* failure = std::get_if<Failure>(&outcome)) return failure->text;
    return std::to_string(std::get<BackupSummary>(outcome).rows) + " rows";
  }

  // Bytes of the closed file overwritten, as a failing disk would.
  void damage(std::size_t page, std::size_t offset, std::size_t bytes) const {
    std::fstream file(database(), std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(static_cast<std::streamoff>((page - 1) * 4096 + offset));
    file << std::string(bytes, '\xff');
  }

  std::string answer(const char* sql) const {
    const auto db = value_or_throw(open_db(folder.path()));
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(db.get(), sql, -1, &raw, nullptr);
    const StatementHandle statement(raw);
    std::string text;
    while (sqlite3_step(raw) == SQLITE_ROW) {
      for (int column = 0; column < sqlite3_column_count(raw); ++column) {
        const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(raw, column));
        text += (text.empty() ? "" : " ") + std::string(value ? value : "NULL");
      }
    }
    return text;
  }

  std::string categories() const { return answer("SELECT count(*), min(name) FROM categories"); }

  int root_page(const char* table) const {
    return std::stoi(answer(("SELECT rootpage FROM sqlite_master WHERE name = '" + std::string(table) + "'").c_str()));
  }
};

TEST(BackupRestore, AFaultLateInABigFileChangesNothingAndGivesTheFirstFaultInTheFile) {
  const auto rows = many_categories();
  // A name the database holds unique, which only the database checks.
  const std::string refused = R"({"name":"Catégorie 5"})";
  const std::string unreadable = R"({"nom":"x"})";
  const std::string no_column = "une ligne de la table categories ne nomme aucune colonne connue." + kAnotherBackup;
  const std::string duplicate =
      "Une valeur qui doit être unique figure deux fois. (UNIQUE constraint failed: categories.name)." + kAnotherBackup;
  // More than the reading may keep ahead of the inserts: an early fault stops it.
  std::string long_rows = refused + "," + refused;
  for (int i = 0; i < 16; ++i) long_rows += R"(,{"name":")" + std::string(3'000'000, 'y') + "\"}";
  const std::pair<std::string, std::string> cases[] = {
      {file_of(long_rows), duplicate},
      {file_of(rows + "," + refused), duplicate},
      {file_of(rows + "," + unreadable), no_column},
      {file_of(rows + "," + refused + "," + unreadable), duplicate},
      {file_of(rows + "," + unreadable + "," + refused), no_column},
      {file_of(rows) + " x", "le fichier n’est pas un JSON valide (octet " + std::to_string(file_of(rows).size() + 2) +
                                 ")." + kAnotherBackup},
  };
  for (const auto& [text, reason] : cases) {
    const Pharmacy pharmacy;
    EXPECT_EQ(pharmacy.restored(text), reason) << text.substr(text.size() - 60);
    EXPECT_EQ(pharmacy.categories(), "1 Avant");
    // The new file made beside the database is gone.
    EXPECT_EQ(std::distance(fs::directory_iterator(pharmacy.folder.path()), fs::directory_iterator()), 2);
  }
}

TEST(BackupRestore, TheSameBigFileWithoutFaultIsRestoredWhole) {
  const Pharmacy pharmacy;
  EXPECT_EQ(pharmacy.restored(file_of(many_categories())), "20004 rows");
  EXPECT_EQ(pharmacy.categories(), "20002 Catégorie 1");
  EXPECT_EQ(pharmacy.answer("PRAGMA quick_check"), "ok");
  EXPECT_EQ(pharmacy.answer("PRAGMA journal_mode"), "wal");
  // The file's schema is kept: its index still holds names unique.
  EXPECT_EQ(pharmacy.answer("SELECT name FROM sqlite_master WHERE type = 'index'"), "category_names");
}

// The schema's own page damaged: the tables come from the statements given.
TEST(BackupRestore, AnUnreadableSchemaIsMadeAgainFromTheStatementsGiven) {
  const Pharmacy pharmacy;
  pharmacy.damage(1, 100, 8);
  EXPECT_EQ(pharmacy.restored(file_of(R"({"id":3,"name":"Après"})")),
            "Les tables de la base ne peuvent pas être recréées : relancez l’application, puis restaurez de nouveau.");
  EXPECT_EQ(pharmacy.restored(file_of(R"({"id":3,"name":"Après"})"), schema_statements()), "3 rows");
  EXPECT_EQ(pharmacy.categories(), "1 Après");
  EXPECT_EQ(pharmacy.answer("PRAGMA quick_check"), "ok");
}

TEST(BackupRestore, AccountsThatCannotBeReadAreKeptOnlyFromAFileThatBringsSome) {
  const Pharmacy pharmacy;
  pharmacy.damage(static_cast<std::size_t>(pharmacy.root_page("user_accounts")), 0, 8);
  EXPECT_EQ(pharmacy.restored(R"({"app":"ZANVEK_OFFLINE","tables":{"categories":[{"id":3,"name":"Après"}]}})"),
            "Les comptes de la base actuelle sont illisibles et ce fichier n’en contient aucun : choisissez une "
            "sauvegarde qui contient les comptes.");
  EXPECT_EQ(pharmacy.restored(R"({"app":"ZANVEK_OFFLINE","tables":{"user_accounts":[{"id":2,"role":"manager"}]}})"),
            "1 rows");
  EXPECT_EQ(pharmacy.answer("SELECT id, role FROM user_accounts"), "2 manager");
  EXPECT_EQ(pharmacy.answer("PRAGMA quick_check"), "ok");
}

// A header SQLite no longer recognises: the way on is a new database file.
TEST(BackupRestore, AFileWhoseHeaderIsDamagedIsLeftAsItIsWithTheWayOn) {
  const Pharmacy pharmacy;
  pharmacy.damage(1, 0, 16);
  const auto text = pharmacy.restored(file_of(R"({"id":3,"name":"Après"})"), schema_statements());
  EXPECT_EQ(text.substr(0, text.rfind(" (")),
            "Le fichier zanvek.db est trop endommagé pour être remplacé pendant que l’application tourne : fermez "
            "l’application, déplacez hors du dossier " +
                pharmacy.folder.path().string() +
                " le fichier zanvek.db (et zanvek.db-wal, zanvek.db-shm s’ils s’y trouvent), relancez l’application, "
                "puis restaurez cette sauvegarde.");
}

}  // namespace
}  // namespace zanvek
