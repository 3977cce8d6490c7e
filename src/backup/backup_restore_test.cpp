#include <fstream>

#include <gtest/gtest.h>

#include "backup_restore.hpp"
#include "backup_test_schema.hpp"
#include "temp_folder.hpp"

namespace zanvek {
namespace {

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
  return R"({"app":"ZANVEK_OFFLINE","tables":{"settings":[{"key":"k","value":"v"}],"categories":[)" + rows + "]}}";
}

std::string restored(sqlite3* db, const std::string& text) {
  const testing::TempFolder folder;
  const auto path = folder.path() / "sauvegarde.json";
  std::ofstream(path, std::ios::binary) << text;
  const auto outcome = restore_backup(db, path, {});
  if (const auto* failure = std::get_if<Failure>(&outcome)) return failure->text;
  return std::to_string(std::get<BackupSummary>(outcome).rows) + " rows";
}

std::string categories(sqlite3* db) {
  sqlite3_stmt* raw = nullptr;
  sqlite3_prepare_v2(db, "SELECT count(*), min(name) FROM categories", -1, &raw, nullptr);
  const StatementHandle statement(raw);
  sqlite3_step(raw);
  return std::to_string(sqlite3_column_int(raw, 0)) + " " + reinterpret_cast<const char*>(sqlite3_column_text(raw, 1));
}

TEST(BackupRestore, AFaultLateInABigFileChangesNothingAndGivesTheFirstFaultInTheFile) {
  const auto rows = many_categories();
  // A name the database holds unique, which only the database checks.
  const std::string refused = R"({"name":"Catégorie 5"})";
  const std::string unreadable = R"({"nom":"x"})";
  const std::string no_column = "une ligne de la table categories ne nomme aucune colonne connue";
  const std::string duplicate =
      "Une valeur qui doit être unique figure deux fois. (UNIQUE constraint failed: categories.name)";
  // More than the reading may keep ahead of the inserts: an early fault stops it.
  std::string long_rows = refused + "," + refused;
  for (int i = 0; i < 16; ++i) long_rows += R"(,{"name":")" + std::string(3'000'000, 'y') + "\"}";
  const std::pair<std::string, std::string> cases[] = {
      {file_of(long_rows), duplicate},
      {file_of(rows + "," + refused), duplicate},
      {file_of(rows + "," + unreadable), no_column},
      {file_of(rows + "," + refused + "," + unreadable), duplicate},
      {file_of(rows + "," + unreadable + "," + refused), no_column},
      {file_of(rows) + " x", "le fichier n’est pas un JSON valide (octet " + std::to_string(file_of(rows).size() + 2) + ")"},
  };
  for (const auto& [text, reason] : cases) {
    const auto db = schema_db();
    sqlite3_exec(db.get(),
                 "CREATE UNIQUE INDEX category_names ON categories (name);"
                 "INSERT INTO categories VALUES (1, 'Avant'); INSERT INTO settings VALUES ('k', 'avant')",
                 nullptr, nullptr, nullptr);
    EXPECT_EQ(restored(db.get(), text), reason) << text.substr(text.size() - 60);
    EXPECT_EQ(categories(db.get()), "1 Avant");
  }
}

TEST(BackupRestore, TheSameBigFileWithoutFaultIsRestoredWhole) {
  const auto db = schema_db();
  sqlite3_exec(db.get(), "INSERT INTO categories VALUES (1, 'Avant')", nullptr, nullptr, nullptr);
  EXPECT_EQ(restored(db.get(), file_of(many_categories())), "20003 rows");
  EXPECT_EQ(categories(db.get()), "20002 Catégorie 1");
}

}  // namespace
}  // namespace zanvek
