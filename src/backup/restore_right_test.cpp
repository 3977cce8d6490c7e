/*
 * Checks the password rule and the reading of accounts on real files in temporary folders. The
 * helper refusal writes a small backup around the given account rows and turns the outcome into
 * one string, "accepted", "wrong" or the failure's text, so that each case is a single comparison.
 * The damage test builds a database and then overwrites bytes of it on disk.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "backup_restore.hpp"
#include "backup_test_schema.hpp"
#include "open_db.hpp"
#include "restore_right.hpp"
#include "secret_hash.hpp"
#include "temp_folder.hpp"

namespace zanvek {
namespace {

// Makes one account row as JSON. `active` is put in just before the closing brace, so it must
// bring its own leading comma; left empty, the row has no flag and counts as active.
std::string account(int id, const char* role, const std::string& password, const char* active = "") {
  const auto salt = new_salt();
  return R"({"id":)" + std::to_string(id) + R"(,"role":")" + role + R"(","username":"u","password_hash":")" +
         hash_secret(password, salt) + R"(","password_salt":")" + salt + "\"" + active + "}";
}

std::string refusal(const std::string& accounts, const std::string& password) {
  const testing::TempFolder folder;
  const auto path = folder.path() / "sauvegarde.json";
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // the check opens it.
  std::ofstream(path, std::ios::binary) << R"({"app":"ZANVEK_OFFLINE","tables":{"user_accounts":[)" + accounts + "]}}";
  const auto outcome = check_backup_manager_password(path, password);
  if (const auto* failure = std::get_if<Failure>(&outcome)) return failure->text;
  return std::get<bool>(outcome) ? "accepted" : "wrong";
}

TEST(RestoreRight, TheFileManagersPasswordIsCheckedAsAtLogin) {
  const auto manager = account(1, "manager", "bon-mot-de-passe");
  const auto seller = account(2, "seller", "mot-du-vendeur");
  EXPECT_EQ(refusal(seller + "," + manager, "bon-mot-de-passe"), "accepted");
  EXPECT_EQ(refusal(manager, "mauvais-mot"), "wrong");
  // Another role's password is no manager's.
  EXPECT_EQ(refusal(seller + "," + manager, "mot-du-vendeur"), "wrong");
  // With its only manager inactive, the file gives the failure even for the right password.
  EXPECT_EQ(refusal(account(1, "manager", "bon-mot-de-passe", R"(,"active":0)"), "bon-mot-de-passe"), kNoBackupManagerText);
  EXPECT_EQ(refusal(seller, "mot-du-vendeur"), kNoBackupManagerText);
  EXPECT_EQ(refusal("", "bon-mot-de-passe"), kNoBackupManagerText);
}

TEST(RestoreRight, AFileThatIsNoBackupIsRefusedAsTheCheckRefusesIt) {
  const testing::TempFolder folder;
  const auto path = folder.path() / "autre.json";
  std::ofstream(path, std::ios::binary) << R"({"app":"AUTRE","tables":{}})";
  // The password "x" plays no part: the reading fails before any hash is compared.
  const auto outcome = check_backup_manager_password(path, "x");
  const auto checked = check_backup_file(path, {});
  ASSERT_TRUE(std::holds_alternative<Failure>(outcome));
  ASSERT_TRUE(std::holds_alternative<Failure>(checked));
  EXPECT_EQ(std::get<Failure>(outcome).text, std::get<Failure>(checked).text);
  EXPECT_TRUE(std::get<Failure>(outcome).text.starts_with(kIncompatibleFileText));
}

// The accounts' table given pages of its own, then its root page overwritten.
TEST(RestoreRight, AccountsAreUnreadableOnceTheirPageIsDamaged) {
  const testing::TempFolder folder;
  const auto file = folder.path() / kDatabaseFileName;
  int root = 0;
  {
    // The connection closes with this block, before the file's bytes are changed directly; the
    // statement, declared after it, is finalized first.
    const auto db = schema_db(file.c_str());
    sqlite3_exec(db.get(),
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<200) "
                 "INSERT INTO user_accounts (id, role, username) SELECT i, 'seller', printf('compte-%d', i) FROM n",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(db.get(), "SELECT rootpage FROM sqlite_master WHERE name='user_accounts'", -1, &raw, nullptr);
    const StatementHandle statement(raw);
    sqlite3_step(raw);
    root = sqlite3_column_int(raw, 0);
  }
  // Shows that the accounts could be read before the damage, so the later refusal comes from the
  // overwritten bytes.
  EXPECT_TRUE(accounts_readable(folder.path()));
  {
    std::fstream bytes(file, std::ios::binary | std::ios::in | std::ios::out);
    // SQLite numbers pages from 1, so with pages of 4096 bytes root page 5, say, starts at 4 *
    // 4096 = 16384. Opening with both `in` and `out` keeps the rest of the file.
    bytes.seekp(static_cast<std::streamoff>(root - 1) * 4096);
    // A b-tree page begins with its type, and 0xff is none that SQLite knows, so reading this
    // table fails while the schema, which starts on page 1, is left as it was.
    bytes.write("\xff\xff\xff\xff\xff\xff\xff\xff", 8);
  }
  EXPECT_FALSE(accounts_readable(folder.path()));
}

}  // namespace
}  // namespace zanvek
