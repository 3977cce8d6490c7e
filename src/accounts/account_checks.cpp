/*
 * Checks logins and secret-answer resets against the user_accounts table and gives the answers as
 * JSON. Both checks first claim a throttle attempt for the name, then open the database, read the
 * active account, hash the given secret with the stored salt and compare. The outcome is recorded
 * on that attempt, which is what later waits depend on. Refusals are returned as ordinary answers,
 * while database failures are thrown. Login also drives the shared session, ending it at the start
 * and beginning a new one only after a match.
 */
#include "account_checks.hpp"

#include <stdexcept>
#include <utility>

#include "account_session.hpp"
#include "open_db.hpp"
#include "secret_hash.hpp"

namespace zanvek {

namespace {

using nlohmann::json;

// Hashed against for an unknown name, so that it costs what a known one does.
constexpr const char* kStandInSalt = "00000000000000000000000000000000";

// A damaged file is told as such, with the way out that the screen offers.
std::runtime_error database_failure(sqlite3* db) {
  // The low byte of an extended code is its primary code, so variants are caught too:
  // SQLITE_CORRUPT_VTAB, 267, masks to 11, which is SQLITE_CORRUPT.
  const int code = sqlite3_extended_errcode(db) & 0xff;
  if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB) return std::runtime_error(kAccountsDamagedText);
  return std::runtime_error(sqlite3_errmsg(db));
}

StatementHandle prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) throw database_failure(db);
  return StatementHandle(raw);
}

json column_value(sqlite3_stmt* statement, int column) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: return sqlite3_column_int64(statement, column);
    case SQLITE_FLOAT: return sqlite3_column_double(statement, column);
    case SQLITE_NULL: return nullptr;
    default: {
      // The text is fetched before its size, since fetching may convert the value and change its
      // byte count. The explicit size keeps any embedded zero bytes.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
      return std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
    }
  }
}

// The active account of that name, as a JSON object of the columns asked for.
std::optional<json> active_account(sqlite3* db, const char* columns, const std::string& username) {
  // Column names cannot be bound, so they are joined into the SQL and must come from fixed strings
  // in the code. The user name is always bound.
  const std::string sql = std::string("SELECT ") + columns +
                          " FROM user_accounts WHERE username=?1 COLLATE NOCASE AND active=1 LIMIT 1";
  auto statement = prepare(db, sql.c_str());
  sqlite3_bind_text64(statement.get(), 1, username.data(), username.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  const int step = sqlite3_step(statement.get());
  if (step == SQLITE_DONE) return std::nullopt;
  // Only SQLITE_DONE means that no such account exists. Any other code is thrown, so a damaged
  // file is not mistaken for an unknown name.
  if (step != SQLITE_ROW) throw database_failure(db);
  json row = json::object();
  for (int column = 0; column < sqlite3_column_count(statement.get()); ++column) {
    row[sqlite3_column_name(statement.get(), column)] = column_value(statement.get(), column);
  }
  return row;
}

// A missing column, a NULL or a number gives an empty string.
std::string text_of(const json& row, const char* column) {
  const auto found = row.find(column);
  return found != row.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// User names match without regard to the case of ASCII letters, as the column does.
std::string throttle_key(const char* kind, const std::string& username) {
  // The prefix counts login tries and answer tries apart. "Admin" and "ADMIN" both become
  // "login:admin", so changing the case does not start a fresh count.
  std::string key = std::string(kind) + ':';
  for (const char c : username) key += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return key;
}

}  // namespace

std::variant<AttemptThrottle::Attempt, json> attempt_or_refusal(AttemptThrottle& throttle, const std::string& key) {
  auto begun = throttle.begin_attempt(key, AttemptThrottle::Clock::now());
  if (const auto* left = std::get_if<int>(&begun)) return Refusal{.text = "", .wait_seconds = *left}.to_json();
  return std::move(std::get<AttemptThrottle::Attempt>(begun));
}

json counted_refusal(AttemptThrottle::Attempt& attempt, const char* text) {
  return Refusal{.text = text, .wait_seconds = attempt.record_failure(AttemptThrottle::Clock::now())}.to_json();
}

json Refusal::to_json() const {
  json answer = {{"refused", text}};
  // The key is left out when there is no wait, rather than sent as 0.
  if (wait_seconds) answer["waitSeconds"] = *wait_seconds;
  return answer;
}

std::size_t utf16_length(const std::string& text) {
  std::size_t units = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // For "é", bytes C3 A9, only C3 counts, giving 1. A four-byte character counts once here and
    // once more below, giving 2.
    if ((byte & 0xC0) != 0x80) units += 1;  // a lead byte starts a character
    if ((byte & 0xF8) == 0xF0) units += 1;  // beyond the basic plane: a surrogate pair
  }
  return units;
}

json check_login(const std::filesystem::path& data_dir, AttemptThrottle& throttle, const std::string& username,
                 const std::string& password) {
  // A login attempt ends whatever session was open, whether it succeeds or not.
  account_session().end();
  auto begun = attempt_or_refusal(throttle, throttle_key("login", username));
  if (const auto* refusal = std::get_if<json>(&begun)) return *refusal;
  auto& attempt = std::get<AttemptThrottle::Attempt>(begun);
  auto db = value_or_throw(open_db(data_dir));
  const auto row = active_account(db.get(), "*", username);
  const auto salt = row ? text_of(*row, "password_salt") : std::string(kStandInSalt);
  const auto computed = hash_secret(password, salt);
  // The hash is already computed here, for an unknown name too. Testing `row` first guards the
  // dereference, and both cases share one text, so it does not tell which part was wrong.
  if (!row || !same_hash(computed, text_of(*row, "password_hash"))) {
    return counted_refusal(attempt, kLoginFailedText);
  }
  attempt.record_success();
  json account = *row;
  // The row was read with `*`, so every secret column must be named here before the account goes
  // to the page. A new secret column in the table has to be added to this list.
  for (const char* secret : {"password_hash", "password_salt", "secret_answer_hash", "secret_answer_salt"}) {
    account.erase(secret);
  }
  account_session().begin(SessionHolder{.id = account.value("id", std::int64_t{0}), .role = text_of(account, "role")});
  return {{"account", account}};
}

json reset_by_answer(const std::filesystem::path& data_dir, AttemptThrottle& throttle, const std::string& username,
                     const std::string& answer, const std::string& new_password) {
  // Tested before the throttle, so a password that is too short uses up no try.
  if (utf16_length(new_password) < 8) return Refusal{.text = kPasswordTooShortText, .wait_seconds = {}}.to_json();
  auto begun = attempt_or_refusal(throttle, throttle_key("answer", username));
  if (const auto* refusal = std::get_if<json>(&begun)) return *refusal;
  auto& attempt = std::get<AttemptThrottle::Attempt>(begun);
  auto db = value_or_throw(open_db(data_dir));
  const auto row = active_account(db.get(), "id,secret_answer_hash,secret_answer_salt", username);
  // An unknown name, an inactive account and an account without a stored answer all get this same
  // text.
  if (!row || text_of(*row, "secret_answer_hash").empty()) {
    return Refusal{.text = kRecoveryImpossibleText, .wait_seconds = {}}.to_json();
  }
  const auto computed = hash_secret(answer, text_of(*row, "secret_answer_salt"));
  if (!same_hash(computed, text_of(*row, "secret_answer_hash"))) return counted_refusal(attempt, kWrongAnswerText);
  attempt.record_success();

  // The new hash only matches with this new salt, so one UPDATE stores both. Storing one without
  // the other would lock the account out.
  const auto salt = new_salt();
  const auto hash = hash_secret(new_password, salt);
  auto update = prepare(db.get(),
                        "UPDATE user_accounts SET password_hash=?1,password_salt=?2,must_change_password=0,"
                        "updated_at=CURRENT_TIMESTAMP WHERE id=?3");
  sqlite3_bind_text(update.get(), 1, hash.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(update.get(), 2, salt.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int64(update.get(), 3, row->value("id", std::int64_t{0}));
  if (sqlite3_step(update.get()) != SQLITE_DONE) throw database_failure(db.get());
  return {{"reset", true}};
}

}  // namespace zanvek
