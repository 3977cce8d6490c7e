/*
 * Runs the fs commands on real files through a ShellRig. The rig's root is open to the service,
 * while the "documents" folder beside it opens only for paths a scripted dialog has returned. Most
 * tests look at the disk as well as the answer, because a refused or failed write must change
 * nothing.
 */
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "folder_files.hpp"
#include "shell_rig.hpp"

namespace zanvek {
namespace {

namespace fs = std::filesystem;
using testing::contents;
using testing::names_in;

class FsServiceTest : public ::testing::Test {
 protected:
  FsServiceTest() : outside_(rig_.root().parent_path() / "documents") {
    // Created here because several tests put files straight into the root without going through
    // the service.
    fs::create_directories(rig_.root());
    fs::create_directories(outside_);
  }

  testing::Answer call(const std::string& operation, nlohmann::json args) {
    return rig_.call("fs|" + operation, std::move(args));
  }

  // Declared before outside_, which is computed from its root.
  testing::ShellRig rig_;
  fs::path outside_;
};

TEST_F(FsServiceTest, WritesWholeFilesInTheApplicationFoldersAndWhereTheSaveDialogSaid) {
  const auto inside = rig_.root() / "exports/stock.csv";
  // Writing does not create missing folders, so "exports" has to be made first.
  EXPECT_TRUE(call("mkdir", {{"path", inside.parent_path().string()}}).ok);
  EXPECT_TRUE(call("write_file", {{"path", inside.string()}, {"data", "Y29kZTtzdG9jaw=="}}).value().is_null());
  EXPECT_EQ(contents(inside), "code;stock");

  const auto chosen = outside_ / "sauvegarde.json";
  // The dialog call below puts this path on the run-time list; without it the write would be
  // refused as forbidden.
  rig_.dialogs().script_save(chosen.string());
  EXPECT_EQ(rig_.call("dialog|save", {{"title", "Sauvegarde"}, {"defaultPath", "sauvegarde.json"}}).value(),
            chosen.string());
  EXPECT_TRUE(call("write_file", {{"path", chosen.string()}, {"data", "e30="}}).ok);
  EXPECT_EQ(contents(chosen), "{}");
  // Written again: replaced, not appended.
  EXPECT_TRUE(call("write_file", {{"path", chosen.string()}, {"data", ""}}).ok);
  // Empty data is a valid value, not a missing argument, and leaves an empty file.
  EXPECT_EQ(contents(chosen), "");
}

TEST_F(FsServiceTest, WritesBytesAsTheWindowSendsThemWholeAndLeavesNothingElseBehind) {
  const auto pdf = rig_.root() / "etat.pdf";
  // The NUL and 0xff, which is not valid UTF-8, would be lost or changed if the data were treated
  // as text on the way.
  const std::vector<std::uint8_t> bytes{'%', 'P', 'D', 'F', 0x00, 0xff, 0x0a, 0xe9};
  EXPECT_TRUE(call("write_file", {{"path", pdf.string()}, {"data", nlohmann::json::binary(bytes)}}).ok);
  EXPECT_EQ(contents(pdf), std::string(bytes.begin(), bytes.end()));
  // One byte replaces eight, so any remainder of the first content would show in the comparison.
  EXPECT_TRUE(call("write_file", {{"path", pdf.string()}, {"data", nlohmann::json::binary({'%'})}}).ok);
  EXPECT_EQ(contents(pdf), "%");
  // The target is the only name left, so the write has left no working file beside it.
  EXPECT_EQ(names_in(rig_.root()), std::vector<std::string>{"etat.pdf"});
}

TEST_F(FsServiceTest, AWriteThatFailsKeepsWhatWasThereAndLeavesNoPartialFile) {
  // A folder in the file's place: the new bytes are written, then cannot take its place.
  const auto taken = rig_.root() / "rapport.pdf";
  // The inner folder lets the test see that the contents of the taken folder survive.
  fs::create_directories(taken / "dedans");
  const auto answer = call("write_file", {{"path", taken.string()}, {"data", nlohmann::json::binary({'%', 'P'})}});
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.text, "un dossier porte déjà ce nom (" + taken.string() + ")");
  EXPECT_TRUE(fs::is_directory(taken / "dedans"));
  EXPECT_EQ(names_in(rig_.root()), std::vector<std::string>{"rapport.pdf"});

  // This failure comes from the missing parent folder, which the service reports and does not
  // create.
  const auto missing_folder = rig_.root() / "absent" / "stock.pdf";
  EXPECT_EQ(call("write_file", {{"path", missing_folder.string()}, {"data", nlohmann::json::binary({'%'})}}).text,
            "support retiré ou dossier introuvable (" + missing_folder.string() + ")");
  EXPECT_EQ(names_in(rig_.root()), std::vector<std::string>{"rapport.pdf"});
}

TEST_F(FsServiceTest, RefusesPathsOutsideItsScopeAndWritesNothing) {
  const auto elsewhere = (outside_ / "autre.json").string();
  const auto escape = (rig_.root() / "../documents/autre.json").string();
  const auto engine = (rig_.root() / "localstorage/x").string();
  // Four ways to be out of scope: a sibling folder, the same file spelled through "..", the
  // engine's storage inside the root, and a relative path.
  for (const auto& path : {elsewhere, escape, engine, std::string("autre.json")}) {
    const auto answer = call("write_file", {{"path", path}, {"data", "eA=="}});
    // The text repeats the path as sent, so the ".." spelling comes back unresolved.
    EXPECT_EQ(answer.text, "forbidden path: " + path);
  }
  EXPECT_FALSE(fs::exists(outside_ / "autre.json"));
  EXPECT_FALSE(fs::exists(rig_.root() / "localstorage"));

  // A cancelled dialog adds nothing to the allow list.
  rig_.dialogs().script_save(std::nullopt);
  EXPECT_TRUE(rig_.call("dialog|save", {{"title", "Sauvegarde"}}).value().is_null());
  // The file does not exist, yet the answer is the refusal and not a failure to open, which shows
  // that the check comes first.
  EXPECT_EQ(call("read_file", {{"path", elsewhere}}).text, "forbidden path: " + elsewhere);
}

TEST_F(FsServiceTest, RefusesInFrenchToWriteOverTheLiveDatabaseByAnyPathAndWritesBesideIt) {
  const auto database = rig_.root() / "zanvek.db";
  // The length is needed because the literal contains a NUL: 15 characters, the NUL and 6 more
  // make 22. Without it the string would end after 15.
  std::ofstream(database, std::ios::binary) << std::string("SQLite format 3\0ventes", 22);
  // Picked in the save dialog: a link elsewhere that leads to the database.
  const auto link = outside_ / "rapport.pdf";
  fs::create_symlink(database, link);
  rig_.dialogs().script_save(link.string());
  // This pick puts the database's resolved path on the list, so the refusals below come from the
  // live-file check and not from the scope.
  EXPECT_TRUE(rig_.call("dialog|save", {{"title", "Rapport"}}).ok);

  const auto refusal = [](const std::string& name, const std::string& what) {
    return "Ce fichier est " + what + " de l’application (" + name +
           ") : aucun fichier enregistré ne peut le remplacer. Choisissez un autre nom ou un autre dossier.";
  };
  const auto base = refusal("zanvek.db", "la base de données en service");
  // The link and ".." rows expect the name of the file they lead to, not the name sent. The last
  // two files do not exist, so they are refused by name alone.
  const std::pair<fs::path, std::string> cases[] = {
      {database, base},
      {link, base},
      {rig_.root() / ".." / rig_.root().filename() / "zanvek.db", base},
      {rig_.root() / "zanvek.db-wal", refusal("zanvek.db-wal", "la base de données en service")},
      {rig_.root() / "window.lock", refusal("window.lock", "le verrou de la fenêtre")},
  };
  for (const auto& [path, text] : cases) {
    const auto answer = call("write_file", {{"path", path.string()}, {"data", nlohmann::json::binary({'%', 'P'})}});
    EXPECT_FALSE(answer.ok) << path;
    EXPECT_EQ(answer.text, text) << path;
  }
  EXPECT_EQ(contents(database), std::string("SQLite format 3\0ventes", 22));
  // The link must still be a link: a write through it has replaced neither the link nor its
  // target.
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(names_in(rig_.root()), std::vector<std::string>{"zanvek.db"});

  // Starting with the database's name is not enough to be refused.
  const auto beside = rig_.root() / "zanvek.db.pdf";
  EXPECT_TRUE(call("write_file", {{"path", beside.string()}, {"data", nlohmann::json::binary({'%', 'P'})}}).ok);
  EXPECT_EQ(contents(beside), "%P");
}

TEST_F(FsServiceTest, ReadsWhatItMayRead) {
  // The temporary stream is closed at the end of this statement, so the bytes can be read by the
  // calls below. The two lines end differently on purpose of the line test: one with CR LF, one
  // with LF.
  std::ofstream(rig_.root() / "notes.txt", std::ios::binary) << "première\r\nseconde\n";
  const auto notes = (rig_.root() / "notes.txt").string();
  EXPECT_EQ(call("exists", {{"path", notes}}).value(), true);
  // A missing file is an ordinary false here, while reading it below is an error.
  EXPECT_EQ(call("exists", {{"path", notes + ".old"}}).value(), false);
  EXPECT_EQ(call("read_file", {{"path", notes}}).value(), "cHJlbWnDqHJlDQpzZWNvbmRlCg==");
  EXPECT_EQ(call("read_text_file", {{"path", notes}}).value(), "première\r\nseconde\n");
  // Both line endings are removed and the final newline adds no third line; read_text_file above
  // keeps them as they are.
  EXPECT_EQ(call("read_text_file_lines", {{"path", notes}}).value(), nlohmann::json({"première", "seconde"}));
  // With a single file in the root, the unspecified order of a folder listing cannot affect the
  // comparison.
  EXPECT_EQ(call("read_dir", {{"path", rig_.root().string()}}).value(),
            nlohmann::json::parse(R"([{"name":"notes.txt","isDirectory":false,"isFile":true,"isSymlink":false}])"));
  const auto missing = call("read_file", {{"path", notes + ".old"}});
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.text, "failed to open file at path: " + notes + ".old with error: No such file or directory");
}

TEST_F(FsServiceTest, RejectsArgumentsOfTheWrongShape) {
  const auto path = (rig_.root() / "x.bin").string();
  // Each row has one bad argument: missing data, data that is not base64, a number as the path,
  // and text for a boolean.
  const struct {
    const char* operation;
    nlohmann::json args;
    std::string text;
  } cases[] = {
      {"write_file", {{"path", path}}, "invalid args `data` for command `fs|write_file`: command fs|write_file "
                                       "missing required key data"},
      {"write_file", {{"path", path}, {"data", "pas du base64!"}}, "invalid args `data` for command `fs|write_file`: "
                                                                   "not base64 text"},
      {"write_file", {{"path", 12}, {"data", ""}}, "invalid args `path` for command `fs|write_file`: invalid type: "
                                                   "number, expected a string"},
      {"mkdir", {{"path", path}, {"recursive", "oui"}}, "invalid args `recursive` for command `fs|mkdir`: invalid "
                                                        "type: string, expected a boolean"},
  };
  for (const auto& [operation, args, text] : cases) EXPECT_EQ(call(operation, args).text, text) << operation;
  // The path is within scope, so its absence shows that the bad arguments stopped the calls before
  // any file or folder was made.
  EXPECT_FALSE(fs::exists(path));
}

}  // namespace
}  // namespace zanvek
