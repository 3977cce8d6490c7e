/*
 * Restores backups into a real SQLite database in a temporary folder, then checks the message or
 * row count told, what the database holds and which files are left. Pharmacy sets up the folder;
 * its methods write the backup, damage the closed database file, run restore_in_place and query
 * the result through a new connection. Tests that need fewer rights, a small disk or a sudden
 * death run the restore in a forked child, so that the test process itself is left as it was.
 */
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>

#include <gtest/gtest.h>

#include "backup_test_schema.hpp"
#include "open_db.hpp"
#include "restore_in_place.hpp"
#include "temp_folder.hpp"

namespace zanvek {
namespace {

namespace fs = std::filesystem;

// Ends the refusals that blame the backup itself. Failures that come from the current database,
// the folder or the disk are expected without it.
const std::string kAnotherBackup = " Choisissez une autre sauvegarde : ce fichier ne peut pas être restauré.";

// Rows enough for many statements of many rows, one naming other columns
// amid them, and one text long enough to fill a batch alone.
std::string many_categories() {
  // Makes 20,002 categories: 20,000 with ids, one without, and the long one. The Inserter prepares
  // its statements again when the columns change, here at the row without id and once more at the
  // row after it.
  std::string rows;
  for (int id = 1; id <= 20'000; ++id) {
    rows += (id > 1 ? "," : "") + std::string(R"({"id":)") + std::to_string(id) + R"(,"name":"Catégorie )" +
            std::to_string(id) + "\"}";
    if (id == 10'000) rows += R"(,{"name":"Sans numéro"})";
  }
  return rows + R"(,{"id":20001,"name":")" + std::string(3'000'000, 'x') + "\"}";
}

// Adds two rows of its own, a setting and an account. The account matters: when the current
// accounts cannot be read, a backup without one is refused.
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
    // Closing the last connection at the end of the constructor brings the write-ahead log into
    // the database file, so the file is whole when a test damages it.
    sqlite3_exec(db.get(),
                 "PRAGMA journal_mode = WAL; CREATE UNIQUE INDEX category_names ON categories (name);"
                 "INSERT INTO categories VALUES (1, 'Avant'); INSERT INTO settings VALUES ('k', 'avant');"
                 "INSERT INTO user_accounts (id, role, username) VALUES (1, 'manager', 'gerant')",
                 nullptr, nullptr, nullptr);
  }

  fs::path database() const { return folder.path() / kDatabaseFileName; }

  fs::path backup(const std::string& text) const {
    const auto path = folder.path() / "sauvegarde.json";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before its path is returned. A later call replaces the same file.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  Outcome<RestoreReport> restore(const std::string& text, const std::vector<std::string>& schema = {},
                                 const BackupProgress& progress = {}) const {
    return restore_in_place(folder.path(), backup(text), schema, progress);
  }

  std::string restored(const std::string& text, const std::vector<std::string>& schema = {}) const {
    const auto outcome = restore(text, schema);
    if (const auto* failure = std::get_if<Failure>(&outcome)) return failure->text;
    return std::to_string(std::get<RestoreReport>(outcome).summary.rows) + " rows";
  }

  // Bytes of the closed file overwritten, as a failing disk would.
  void damage(std::size_t page, std::size_t offset, std::size_t bytes, char byte = '\xff') const {
    // Opened for reading as well, since opening for writing alone would empty the file. Pages
    // count from 1 and are taken as 4096 bytes: page 3, offset 8 starts at byte 8200.
    std::fstream file(database(), std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(static_cast<std::streamoff>((page - 1) * 4096 + offset));
    file << std::string(bytes, byte);
  }

  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder.path())) found.push_back(entry.path().filename().string());
    // Directory entries come in no set order; sorting makes the lists comparable.
    std::sort(found.begin(), found.end());
    return found;
  }

  std::string answer(const char* sql) const {
    // Opened anew for each question, so the answer comes from the files as the restore left them.
    // The values of all rows are joined by spaces: a single category named Avant gives "1 Avant".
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
    // The page where the table's tree starts, for damage() to hit. It depends on how the schema
    // was laid out, so it is asked of the database.
    return std::stoi(answer(("SELECT rootpage FROM sqlite_master WHERE name = '" + std::string(table) + "'").c_str()));
  }
};

TEST(BackupRestore, AFaultLateInABigFileChangesNothingAndGivesTheFirstFaultInTheFile) {
  const auto rows = many_categories();
  // A name the database holds unique, which only the database checks.
  const std::string refused = R"({"name":"Catégorie 5"})";
  // `nom` is no known column, so the reader refuses this row by itself, without the database.
  const std::string unreadable = R"({"nom":"x"})";
  const std::string no_column = "une ligne de la table categories ne nomme aucune colonne connue." + kAnotherBackup;
  const std::string duplicate =
      "Une valeur qui doit être unique figure deux fois." + kAnotherBackup;
  // More than the reading may keep ahead of the inserts: an early fault stops it.
  std::string long_rows = refused + "," + refused;
  for (int i = 0; i < 16; ++i) long_rows += R"(,{"name":")" + std::string(3'000'000, 'y') + "\"}";
  // The repeated name is found by the database, the row without a known column by the reader,
  // which runs ahead of it. Two cases hold both faults and differ only in their order: the one
  // standing first in the file must be told, even if the other is found sooner. The stray x
  // follows a space, so its octet is the file's size plus 2.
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
    // Each case has a folder of its own, since the count below expects just the database and the
    // backup.
    const Pharmacy pharmacy;
    EXPECT_EQ(pharmacy.restored(text), reason) << text.substr(text.size() - 60);
    EXPECT_EQ(pharmacy.categories(), "1 Avant");
    // The new file made beside the database is gone.
    EXPECT_EQ(std::distance(fs::directory_iterator(pharmacy.folder.path()), fs::directory_iterator()), 2);
  }
}

TEST(BackupRestore, TheSameBigFileWithoutFaultIsRestoredWhole) {
  const Pharmacy pharmacy;
  // The setting and the account add two to the 20,002 categories. Avant would sort before
  // Catégorie 1, so the smallest name also shows that the old category is gone.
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
  // Byte 100 is where the first page's tree header starts, after SQLite's 100-byte file header,
  // which stays intact. The refused restore must change nothing, as the second one starts from the
  // same damage.
  pharmacy.damage(1, 100, 8);
  EXPECT_EQ(pharmacy.restored(file_of(R"({"id":3,"name":"Après"})")),
            "Les tables de la base ne peuvent pas être recréées : relancez l’application, puis restaurez de nouveau.");
  EXPECT_EQ(pharmacy.restored(file_of(R"({"id":3,"name":"Après"})"), schema_statements()), "3 rows");
  EXPECT_EQ(pharmacy.categories(), "1 Après");
  EXPECT_EQ(pharmacy.answer("PRAGMA quick_check"), "ok");
}

TEST(BackupRestore, AccountsThatCannotBeReadAreKeptOnlyFromAFileThatBringsSome) {
  const Pharmacy pharmacy;
  // The page is asked for while the schema can be read, and that connection is closed again before
  // the bytes are overwritten.
  pharmacy.damage(static_cast<std::size_t>(pharmacy.root_page("user_accounts")), 0, 8);
  EXPECT_EQ(pharmacy.restored(R"({"app":"ZANVEK_OFFLINE","tables":{"categories":[{"id":3,"name":"Après"}]}})"),
            "Les comptes de la base actuelle sont illisibles et ce fichier n’en contient aucun : choisissez une "
            "sauvegarde qui contient les comptes.");
  // This backup brings an account, so the unreadable ones are not needed. Id 2 tells it from the
  // old account, which had id 1.
  EXPECT_EQ(pharmacy.restored(R"({"app":"ZANVEK_OFFLINE","tables":{"user_accounts":[{"id":2,"role":"manager"}]}})"),
            "1 rows");
  EXPECT_EQ(pharmacy.answer("SELECT id, role FROM user_accounts"), "2 manager");
  EXPECT_EQ(pharmacy.answer("PRAGMA quick_check"), "ok");
}

std::string bytes_of(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Damage that leaves SQLite unable to load the file: it is never written
// over, but kept aside whole, and the backup's data comes back on a new file.
TEST(BackupRestore, AFileSQLiteCannotLoadIsSetAsideWholeAndTheBackupComesBackOnANewOne) {
  using Damage = std::function<void(const Pharmacy&)>;
  // Both values are captured by copy, because the function made here is run after this call has
  // returned.
  const auto header = [](std::size_t offset, std::string bytes) {
    return [offset, bytes](const Pharmacy& pharmacy) {
      std::fstream file(pharmacy.database(), std::ios::binary | std::ios::in | std::ios::out);
      file.seekp(static_cast<std::streamoff>(offset));
      file << bytes;
    };
  };
  // The four-byte strings begin with a zero, so their length has to be given: without it the
  // string would end at once and nothing would be written.
  const std::pair<const char*, Damage> damages[] = {
      {"magic zeroed", header(0, std::string(16, '\0'))},
      {"page count wrong", header(28, std::string("\x00\x01\x86\xa0", 4))},
      {"schema format 9", header(44, std::string("\x00\x00\x00\x09", 4))},
      {"text encoding changed", header(56, std::string("\x00\x00\x00\x02", 4))},
      {"first page zeroed", [](const Pharmacy& pharmacy) { pharmacy.damage(1, 0, 4096, '\0'); }},
      {"a schema page zeroed",
       [](const Pharmacy& pharmacy) {
         const auto page = std::stoul(pharmacy.answer(
             "SELECT max(pageno) FROM dbstat WHERE name = 'sqlite_schema' AND pagetype = 'leaf'"));
         // On page 1 this would only repeat the case above.
         ASSERT_GT(page, 1U);
         pharmacy.damage(page, 0, 4096, '\0');
       }},
  };
  for (const auto& [name, damage] : damages) {
    SCOPED_TRACE(name);
    const Pharmacy pharmacy;
    // Enough tables that the schema takes pages beyond the first.
    const auto db = value_or_throw(open_db(pharmacy.folder.path()));
    // Forty statements of over 200 characters make more than 8,000 bytes of schema, which one page
    // of 4096 cannot hold.
    for (int table = 0; table < 40; ++table) {
      sqlite3_exec(db.get(), ("CREATE TABLE old_" + std::to_string(table) + " (id INTEGER PRIMARY KEY, label TEXT DEFAULT '" +
                              std::string(200, 'x') + "')").c_str(),
                   nullptr, nullptr, nullptr);
    }
    // Moves the log into the database file and empties it; pages left in the log would be read in
    // place of the damaged ones. `db` stays open through the restore, so the log and index files
    // are there to be set aside with the database.
    sqlite3_exec(db.get(), "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    // An assertion that fails inside the damage function leaves only that function; this check
    // ends the test as well.
    ASSERT_NO_FATAL_FAILURE(damage(pharmacy));
    const auto damaged = bytes_of(pharmacy.database());
    EXPECT_TRUE(database_load_damage(pharmacy.folder.path()));

    // The statements are needed here, as a file that cannot be loaded gives no schema to copy.
    const auto outcome = pharmacy.restore(file_of(R"({"id":3,"name":"Après"})"), schema_statements());
    ASSERT_TRUE(std::holds_alternative<RestoreReport>(outcome)) << std::get<Failure>(outcome).text;
    const auto aside = std::get<RestoreReport>(outcome).set_aside;
    EXPECT_EQ(aside.parent_path(), pharmacy.folder.path());
    EXPECT_TRUE(aside.filename().string().starts_with("zanvek-endommagee-")) << aside;
    EXPECT_EQ(bytes_of(aside), damaged);
    // Its write-ahead log and index went with it; no other file is left.
    const auto kept = aside.filename().string();
    // The hyphen sorts before the dot, so the file set aside comes before zanvek.db.
    EXPECT_EQ(pharmacy.names(), (std::vector<std::string>{"sauvegarde.json", kept, kept + "-shm", kept + "-wal", "zanvek.db"}));
    EXPECT_FALSE(database_load_damage(pharmacy.folder.path()));
    EXPECT_EQ(pharmacy.categories(), "1 Après");
    EXPECT_EQ(pharmacy.answer("SELECT key, value FROM settings"), "k v");
    EXPECT_EQ(pharmacy.answer("PRAGMA quick_check"), "ok");
  }
}

TEST(BackupRestore, ASecondFileSetAsideInTheSameSecondTakesAnotherName) {
  const Pharmacy pharmacy;
  std::vector<fs::path> asides;
  for (int time = 0; time < 2; ++time) {
    // The second pass damages the database that the first one made. The passes follow at once, so
    // names built only from the second would be likely to clash.
    pharmacy.damage(1, 0, 16, '\0');
    const auto outcome = pharmacy.restore(file_of(R"({"id":3,"name":"Après"})"), schema_statements());
    ASSERT_TRUE(std::holds_alternative<RestoreReport>(outcome)) << std::get<Failure>(outcome).text;
    asides.push_back(std::get<RestoreReport>(outcome).set_aside);
  }
  EXPECT_NE(asides[0], asides[1]);
  EXPECT_TRUE(fs::exists(asides[0]));
  EXPECT_TRUE(fs::exists(asides[1]));
}

// The accounts cannot be read from a file SQLite cannot load.
TEST(BackupRestore, AFileSQLiteCannotLoadIsKeptInPlaceWhenTheBackupBringsNoAccount) {
  const Pharmacy pharmacy;
  pharmacy.damage(1, 0, 16, '\0');
  const auto damaged = bytes_of(pharmacy.database());
  // The statements are given, so the lack of accounts is what refuses the restore. The damaged
  // file must then stay in place byte for byte, with no copy beside it.
  EXPECT_EQ(pharmacy.restored(R"({"app":"ZANVEK_OFFLINE","tables":{"categories":[{"id":3,"name":"Après"}]}})",
                              schema_statements()),
            "Les comptes de la base actuelle sont illisibles et ce fichier n’en contient aucun : choisissez une "
            "sauvegarde qui contient les comptes.");
  EXPECT_EQ(bytes_of(pharmacy.database()), damaged);
  EXPECT_EQ(pharmacy.names(), (std::vector<std::string>{"sauvegarde.json", "zanvek.db"}));
}

// What `work` answers in a process of its own, which it may bound or deprive.
std::string answered_in_child(const std::function<std::string()>& work) {
  // The child sends its answer back through a pipe. Rights given up and namespaces changed by
  // `work` end with the child, which leaves by _exit and so runs no destructor: the temporary
  // folder is the parent's to remove.
  int answer[2];
  if (::pipe(answer) != 0) return "pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(answer[0]);
    const auto said = work();
    [[maybe_unused]] const auto written = ::write(answer[1], said.data(), said.size());
    ::_exit(0);
  }
  ::close(answer[1]);
  // The parent has closed its own writing end, so read gives 0 once the child is gone; otherwise
  // the loop would wait for ever. A long answer may come in several pieces. A child that dies
  // before answering gives an empty text, which fails the comparison.
  std::string said;
  char buffer[4096];
  ssize_t read = 0;
  while ((read = ::read(answer[0], buffer, sizeof buffer)) > 0) said.append(buffer, static_cast<std::size_t>(read));
  ::close(answer[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return said;
}

std::string failure_of(const Outcome<RestoreReport>& outcome) {
  return std::holds_alternative<Failure>(outcome) ? std::get<Failure>(outcome).text : "restored";
}

TEST(BackupRestore, AFolderThatCannotBeWrittenIsToldInFrench) {
  const Pharmacy pharmacy;
  // Held open, as the application holds it: its journals stay.
  const auto held = value_or_throw(open_db(pharmacy.folder.path()));
  // The query makes the connection open its log and index files while the folder can still be
  // written. The backup is written before the folder is closed for the same reason.
  ASSERT_EQ(sqlite3_exec(held.get(), "SELECT count(*) FROM categories", nullptr, nullptr, nullptr), SQLITE_OK);
  const auto backup = pharmacy.backup(file_of(R"({"id":3,"name":"Après"})"));
  const auto all = fs::perms::owner_all | fs::perms::group_all | fs::perms::others_all;
  for (const auto& entry : fs::directory_iterator(pharmacy.folder.path())) {
    // The files stay readable and writable for everyone, so that the folder alone stops a restore
    // run as another user.
    fs::permissions(entry.path(), all & ~(fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec));
  }
  fs::permissions(pharmacy.folder.path(), all & ~(fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write));
  const auto said = answered_in_child([&] {
    // The super-user writes anywhere: the restore runs as nobody.
    if (::geteuid() == 0 && ::setuid(65534) != 0) return std::string("setuid");
    return failure_of(restore_in_place(pharmacy.folder.path(), backup, {}, {}));
  });
  // Rights are given back before the checks, since the query below opens the database and the
  // folder has to be removed in the end.
  fs::permissions(pharmacy.folder.path(), fs::perms::owner_all);
  EXPECT_EQ(said, "La restauration ne peut pas créer son fichier de travail dans le dossier " +
                      pharmacy.folder.path().string() +
                      " (dossier en lecture seule) : vérifiez que ce dossier est accessible en écriture, puis "
                      "restaurez de nouveau.");
  EXPECT_EQ(pharmacy.categories(), "1 Avant");
}

// The data folder on a disk of its own, too small for the new file: a
// super-user's mount in a namespace of the test's own, or no test.
TEST(BackupRestore, ARefusalForSpaceSaysHowMuchTheRestoreNeeds) {
  const Pharmacy pharmacy;
  const auto text = file_of(many_categories());
  // This first restore brings the database to its full size, from which the small disk and the
  // amount expected are worked out.
  ASSERT_EQ(pharmacy.restored(text), "20004 rows");
  const auto size = fs::file_size(pharmacy.database());
  const auto backup = pharmacy.backup(text);
  const auto small_disk = pharmacy.folder.path() / "petit-disque";
  fs::create_directory(small_disk);
  const auto said = answered_in_child([&] {
    // The child gets its own view of the mounts, made private from the root down, so the small
    // disk never shows in the test process. It goes when the child ends, and nothing has to be
    // unmounted.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      return std::string("no mount");
    }
    // Room for the database and 4 MiB more: the copy fits, but a second file of about its size
    // does not.
    const auto room = "size=" + std::to_string(size + (4 << 20));
    if (::mount("tmpfs", small_disk.c_str(), "tmpfs", 0, room.c_str()) != 0) return std::string("no mount");
    fs::copy_file(pharmacy.database(), small_disk / kDatabaseFileName);
    return failure_of(restore_in_place(small_disk, backup, {}, {}));
  });
  if (said == "no mount") GTEST_SKIP() << "no disk of its own can be mounted here";
  // Rounds up to whole units of 1,048,576 bytes: for a database of 5,000,000 bytes, twice the size
  // is about 9.54 units and gives 10.
  const auto megabytes = (2 * size + (1 << 20) - 1) / (1 << 20);
  EXPECT_EQ(said, "Place insuffisante sur le disque du dossier " + small_disk.string() +
                      " : la restauration a besoin d’environ " + std::to_string(megabytes) +
                      " Mo de place libre (deux fois la taille de la base) ; libérez de la place, puis restaurez de "
                      "nouveau.");
}

// Killed while the new file fills: the next start finds it and removes it.
TEST(BackupRestore, TheNewFileOfAKilledRestoreGoesAtTheNextStart) {
  const Pharmacy pharmacy;
  const auto backup = pharmacy.backup(file_of(many_categories()));
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    restore_in_place(pharmacy.folder.path(), backup, {}, [](std::uint64_t done, std::uint64_t total) {
      // Past half the bytes the new file is being filled. SIGKILL cannot be caught, so no rollback
      // or destructor runs and the file stays behind.
      if (done > total / 2) ::raise(SIGKILL);
    });
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Had the restore ended before the signal, the child would have left by _exit and there would be
  // no unfinished file to test.
  ASSERT_TRUE(WIFSIGNALED(status));
  const auto scratch = pharmacy.database().string() + ".restauration";
  ASSERT_TRUE(fs::exists(scratch));

  remove_unfinished_restore(pharmacy.folder.path());
  EXPECT_FALSE(fs::exists(scratch));
  EXPECT_FALSE(fs::exists(scratch + "-journal"));
  // The killed restore was filling the scratch file, so the database must still hold its old
  // category.
  EXPECT_EQ(pharmacy.categories(), "1 Avant");
}

}  // namespace
}  // namespace zanvek
