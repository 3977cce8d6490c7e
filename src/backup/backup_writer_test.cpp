/*
 * Pins the backup's text byte for byte, and the exception that leaves when reading or writing
 * fails. Number and string tests call the appenders directly; the others run the whole writer on a
 * database built from the table list. Most use a database in memory, but the damage test needs a
 * real file that it can overwrite between two connections.
 */
#include <cerrno>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include <gtest/gtest.h>

#include "backup_tables.hpp"
#include "backup_test_schema.hpp"
#include "backup_writer.hpp"
#include "js_json_text.hpp"
#include "services/json_string.hpp"
#include "sqlite_connection.hpp"
#include "temp_folder.hpp"

namespace zanvek {
namespace {

std::string number_text(double value) {
  std::string out;
  append_js_number(out, value);
  return out;
}

// The cases sit on both sides of each change of layout: 123456789012345680000 has 21 digits and
// stays plain, 1e21 takes an exponent; 1e-6 stays plain, 1e-7 does not. The smallest and largest
// doubles are there as well.
TEST(JsNumber, WritesAsJsonStringifyDoes) {
  const std::pair<double, const char*> cases[] = {
      {0.1 + 0.2, "0.30000000000000004"},
      {1800.0, "1800"},
      {-0.0, "0"},
      {0.0, "0"},
      {-2.5, "-2.5"},
      {100, "100"},
      {1e15, "1000000000000000"},
      {123456789012345680000.0, "123456789012345680000"},
      {1e21, "1e+21"},
      {1.5e21, "1.5e+21"},
      {1e-6, "0.000001"},
      {0.000001234, "0.000001234"},
      {1e-7, "1e-7"},
      {-1.5e-7, "-1.5e-7"},
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {9007199254740992.0, "9007199254740992"},
      {12345.678, "12345.678"},
      {INFINITY, "null"},
      {NAN, "null"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(number_text(value), text) << text;
}

TEST(JsString, EscapesOnlyQuotesBackslashesAndControls) {
  std::string out;
  append_json_string(out, "l’été \"x\" \\ \b\f\n\r\t\x01\x1f\x7f \xe2\x80\xa8 😀");
  EXPECT_EQ(out, "\"l’été \\\"x\\\" \\\\ \\b\\f\\n\\r\\t\\u0001\\u001f\x7f \xe2\x80\xa8 😀\"");
  out.clear();
  // A lone 0xFF is not UTF-8 and becomes U+FFFD, the bytes EF BF BD. The literal is split because
  // "b" would otherwise be read as another hex digit.
  append_json_string(out, "a\xff" "b");
  EXPECT_EQ(out, "\"a\xef\xbf\xbd" "b\"");
}

// The columns have no declared type, so 1800.0 stays a float and shows that the writer drops the
// ".0". Columns left out of the INSERT must appear as null.
TEST(BackupWriter, LaysTheFileOutWithTwoSpacesAndEmptyTablesAsEmptyLists) {
  auto db = schema_db();
  sqlite3_exec(db.get(),
               "INSERT INTO settings VALUES ('pharmacy_name', 'ZANVEK'), ('n', NULL);"
               "INSERT INTO expenses (id, label, amount) VALUES (1, 'Loyer', 1800.0), (2, 'x', 0.5)",
               nullptr, nullptr, nullptr);
  std::ostringstream out;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> reports;
  write_backup(db.get(), out, "2025-03-01T08:15:30.123Z",
               [&](std::uint64_t done, std::uint64_t total) { reports.emplace_back(done, total); });
  std::string expected =
      "{\n  \"app\": \"ZANVEK_OFFLINE\",\n  \"version\": 7,\n  \"created_at\": \"2025-03-01T08:15:30.123Z\",\n"
      "  \"tables\": {\n"
      "    \"settings\": [\n      {\n        \"key\": \"pharmacy_name\",\n        \"value\": \"ZANVEK\"\n      },\n"
      "      {\n        \"key\": \"n\",\n        \"value\": null\n      }\n    ],\n";
  // The other tables follow the list's own order. This expects "settings" first and
  // "user_accounts" last, the one entry without a comma after it.
  for (const auto& table : backup_tables()) {
    if (table.name == "settings") continue;
    if (table.name == "expenses") {
      expected +=
          "    \"expenses\": [\n      {\n        \"id\": 1,\n        \"date\": null,\n        \"category\": null,\n"
          "        \"label\": \"Loyer\",\n        \"amount\": 1800,\n        \"notes\": null,\n"
          "        \"created_at\": null\n      },\n      {\n        \"id\": 2,\n        \"date\": null,\n"
          "        \"category\": null,\n        \"label\": \"x\",\n        \"amount\": 0.5,\n        \"notes\": null,\n"
          "        \"created_at\": null\n      }\n    ],\n";
      continue;
    }
    expected += "    \"" + std::string(table.name) + "\": []";
    expected += table.name == "user_accounts" ? "\n" : ",\n";
  }
  expected += "  }\n}";
  EXPECT_EQ(out.str(), expected);
  ASSERT_FALSE(reports.empty());
  // Two settings and two expenses make four rows. The text is too short for a flush between rows,
  // so this is the report made at the end.
  EXPECT_EQ(reports.back(), std::make_pair(std::uint64_t{4}, std::uint64_t{4}));
}

std::int64_t first_integer(sqlite3* db, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  const StatementHandle statement(raw);
  sqlite3_step(raw);
  return sqlite3_column_int64(raw, 0);
}

TEST(BackupWriter, RefusesADamagedDatabaseInFrench) {
  const testing::TempFolder folder;
  const auto file = folder.path() / "zanvek.db";
  std::int64_t page = 0;
  std::int64_t page_size = 0;
  {
    // The inner scope closes the connection, so SQLite is done with the file before its bytes are
    // changed by hand.
    auto db = schema_db(file.c_str());
    sqlite3_exec(db.get(), "INSERT INTO expenses (id, label, amount) VALUES (1, 'Loyer', 1800), (2, 'Eau', 50)",
                 nullptr, nullptr, nullptr);
    page = first_integer(db.get(), "SELECT rootpage FROM sqlite_master WHERE name = 'expenses'");
    page_size = first_integer(db.get(), "PRAGMA page_size");
  }
  {
    // Opened for reading and writing together, which keeps the existing content; writing alone
    // would truncate the file.
    std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
    // SQLite numbers pages from 1, so with 4096-byte pages, page 5 starts at byte 16384. The 32
    // bytes cover the table's b-tree page header, where 0xFF is no valid page type.
    bytes.seekp((page - 1) * page_size);
    bytes << std::string(32, '\xff');
  }
  // Opening must still succeed, since the header and schema are intact; the damage is first met
  // when the writer counts the rows of expenses.
  auto db = open_sqlite(file);
  std::ostringstream out;
  try {
    write_backup(db.get(), out, backup_timestamp(), {});
    ADD_FAILURE() << "a damaged database was backed up";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(),
                 "La base de données est endommagée : restaurez la dernière sauvegarde. (database disk image is "
                 "malformed)");
  }
}

TEST(BackupWriter, StopsAtAFullDiskAndSaysSo) {
  auto db = schema_db();
  // This Linux device opens normally and refuses each write with ENOSPC. The small text can sit in
  // the stream's buffer until the final flush, so that path is covered too.
  std::ofstream full("/dev/full", std::ios::binary);
  try {
    write_backup(db.get(), full, backup_timestamp(), {});
    ADD_FAILURE() << "a backup onto a full disk was reported written";
  } catch (const std::system_error& refused) {
    EXPECT_EQ(refused.code().value(), ENOSPC);
  }
}

TEST(BackupWriter, TimestampIsUtcWithMilliseconds) {
  const auto stamp = backup_timestamp();
  // Ten characters of date, T, eight of time, a dot, three digits and Z make 24. The assertion
  // stops the test before the indexes below could run past the end.
  ASSERT_EQ(stamp.size(), 24u);
  EXPECT_EQ(stamp[10], 'T');
  EXPECT_EQ(stamp[19], '.');
  EXPECT_EQ(stamp[23], 'Z');
}

}  // namespace
}  // namespace zanvek
