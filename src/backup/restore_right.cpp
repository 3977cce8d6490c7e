/*
 * Decides whether a restore may go ahead on the password of the backup's own manager, for a
 * database whose accounts can no longer be read. backup_password_refusal first tries the accounts
 * in place and throws if they can be read, then takes an attempt from the process's throttle, and
 * only then has the file read. That reading hands each row to a sink that keeps the hash and salt
 * of active managers, against which the password is compared.
 */
#include "restore_right.hpp"

#include <fstream>
#include <stdexcept>
#include <variant>
#include <vector>

#include "account_checks.hpp"
#include "backup_reader.hpp"
#include "open_db.hpp"
#include "secret_hash.hpp"
#include "sqlite_handles.hpp"

namespace zanvek {

namespace {

struct StoredPassword {
  std::string hash;
  std::string salt;
};

// Null when no member of the row has the column, or when the last one that has it is not text: the
// loop runs on, so of a column given twice the later value counts.
const std::string* text_member(const BackupTable& table, const BackupRow& row, std::string_view column) {
  const auto index = table.column_index(column);
  const std::string* found = nullptr;
  for (const auto& member : row) {
    if (member.column == index) found = std::get_if<std::string>(&member.value);
  }
  return found;
}

// Active as the login reads it: a missing flag is the column's default, 1.
bool active(const BackupTable& table, const BackupRow& row) {
  const auto index = table.column_index("active");
  for (const auto& member : row) {
    if (member.column != index) continue;
    // The flag may come as any kind of number or as a boolean: 1, 1.0 and true are active; 0, 2,
    // null and the text "1" are not.
    if (const auto* number = std::get_if<std::int64_t>(&member.value)) return *number == 1;
    if (const auto* number = std::get_if<std::uint64_t>(&member.value)) return *number == 1;
    if (const auto* number = std::get_if<double>(&member.value)) return *number == 1;
    if (const auto* flag = std::get_if<bool>(&member.value)) return *flag;
    return false;
  }
  return true;
}

class ManagerAccounts final : public BackupRowSink {
 public:
  void row(const BackupTable& table, const BackupRow& row) override {
    if (table.name != "user_accounts") return;
    const auto* role = text_member(table, row, "role");
    const auto* hash = text_member(table, row, "password_hash");
    const auto* salt = text_member(table, row, "password_salt");
    // A manager's row without hash or salt is passed over like an inactive one, so a file with
    // only such rows ends in kNoBackupManagerText, not in a wrong password.
    if (role && *role == "manager" && hash && salt && active(table, row)) found.push_back({*hash, *salt});
  }

  // Holds copies, since the pointers from text_member reach into the row of the current call.
  std::vector<StoredPassword> found;
};

}  // namespace

bool accounts_readable(const std::filesystem::path& data_dir) {
  auto opened = open_db(data_dir);
  auto* db = std::get_if<SqliteHandle>(&opened);
  if (!db) return false;
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db->get(), "SELECT * FROM user_accounts", -1, &raw, nullptr) != SQLITE_OK) return false;
  const StatementHandle statement(raw);
  int step = SQLITE_ROW;
  // Preparing reads no row, so each one is stepped through: damage in a later page shows only when
  // that page is reached. An empty table counts as readable.
  while ((step = sqlite3_step(raw)) == SQLITE_ROW) {
  }
  return step == SQLITE_DONE;
}

Outcome<bool> check_backup_manager_password(const std::filesystem::path& file, const std::string& password) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return Failure{with_another_backup("fichier illisible : " + file.string())};
  ManagerAccounts managers;
  auto read = read_backup(in, &managers);
  if (auto* failure = std::get_if<Failure>(&read)) return std::move(*failure);
  if (managers.found.empty()) return Failure{kNoBackupManagerText};
  // Each account has its own salt, so the password is hashed again for each; one match is enough.
  for (const auto& stored : managers.found) {
    if (same_hash(hash_secret(password, stored.salt), stored.hash)) return true;
  }
  return false;
}

std::optional<nlohmann::json> backup_password_refusal(const std::filesystem::path& data_dir,
                                                      const std::filesystem::path& file, const std::string& password) {
  // Readable accounts leave the restore to a logged-in manager, whatever password is given.
  if (accounts_readable(data_dir)) throw std::runtime_error(kManagerOnlyText);
  // One count whatever the file: another copy gives no fresh tries.
  auto begun = attempt_or_refusal(process_throttle(), "backup-manager");
  if (const auto* refusal = std::get_if<nlohmann::json>(&begun)) return *refusal;
  auto& attempt = std::get<AttemptThrottle::Attempt>(begun);
  // A file that cannot be read or has no active manager throws here, before either counted_refusal
  // or record_success is reached.
  if (!value_or_throw(check_backup_manager_password(file, password))) {
    return counted_refusal(attempt, kWrongBackupPasswordText);
  }
  attempt.record_success();
  return std::nullopt;
}

}  // namespace zanvek
