/*
 * Checks path decisions on a real temporary tree with two sibling folders: "user" holds the
 * application folders, "outside" does not. Each has a symbolic link to the other, so links are
 * tried in both directions. Paths pass through resolve and then allows, the same sequence the
 * file-system service uses.
 */
#include "fs_scope.hpp"

#include <gtest/gtest.h>

#include "temp_folder.hpp"

namespace zanvek {
namespace {

namespace fs = std::filesystem;

class FsScopeTest : public ::testing::Test {
 protected:
  FsScopeTest() : data_(temp_.path() / "user"), outside_(temp_.path() / "outside") {
    fs::create_directories(data_);
    fs::create_directories(outside_ / "picked");
    fs::create_directory_symlink(outside_, data_ / "to-outside");
    fs::create_directory_symlink(data_, outside_ / "to-data");
  }

  // A path that does not resolve counts as refused, which is how the relative, empty and NUL cases
  // come out false.
  bool allows(const std::string& path) const {
    const auto resolved = FsScope::resolve(path);
    return resolved && scope_.allows(*resolved);
  }

  // Members are initialized in this order: the two paths need temp_, and scope_ needs data_.
  testing::TempFolder temp_;
  fs::path data_;
  fs::path outside_;
  // Built before the constructor body creates the folders, which works because resolve accepts
  // paths that do not exist yet.
  FsScope scope_{build_permission_set(), app_folders_under(data_)};
};

TEST_F(FsScopeTest, AllowsTheApplicationFoldersAndWhatIsUnderThem) {
  // "cookies-export.csv" is allowed although "cookies" is refused, since entries match whole names
  // and not prefixes. "sub" and "new" are never created, so their ".." is removed by normalization
  // alone.
  const struct {
    std::string path;
    bool allowed;
  } cases[] = {
      {data_.string(), true},
      {data_.string() + "/", true},
      {(data_ / "zanvek.db").string(), true},
      {(data_ / "config").string(), true},
      {(data_ / "config/a/b.json").string(), true},
      {(data_ / "cache/x").string(), true},
      {(data_ / "logs/2026/app.log").string(), true},
      {(data_ / "cookies-export.csv").string(), true},
      {(data_ / "sub/../zanvek.db").string(), true},
      // Outside every application folder.
      {temp_.path().string(), false},
      {(outside_ / "rapport.pdf").string(), false},
      {"/etc/passwd", false},
      {"zanvek.db", false},
      {"", false},
      {(data_ / "zanvek.db").string() + std::string(1, '\0') + "/../../../outside/x", false},
      // ".." and symbolic links are followed before the check.
      {(data_ / "../outside/rapport.pdf").string(), false},
      {(data_ / "new/../../outside/x").string(), false},
      {(data_ / "to-outside/rapport.pdf").string(), false},
      {(outside_ / "to-data/zanvek.db").string(), true},
      // The web engine's own storage.
      {(data_ / "CacheStorage/abc").string(), false},
      {(data_ / "serviceworkers/x").string(), false},
      {(data_ / "WebKitCache/Version 16/x").string(), false},
      {(data_ / "databases/indexeddb/x").string(), false},
      {(data_ / "localstorage/zanvek_localhost_0.localstorage").string(), false},
      {(data_ / "mediakeys/x").string(), false},
      {(data_ / "storage/x").string(), false},
      {(data_ / "cookies").string(), false},
      {(data_ / "hsts-storage.sqlite").string(), false},
      {(data_ / "config/../localstorage/x").string(), false},
  };
  for (const auto& [path, allowed] : cases) EXPECT_EQ(allows(path), allowed) << path;
}

TEST_F(FsScopeTest, AllowsWhatTheDialogsReturned) {
  const auto chosen = outside_ / "sauvegarde.json";
  // Refused before the pick, so the success that follows comes from allow_file.
  EXPECT_FALSE(allows(chosen.string()));
  scope_.allow_file(chosen.string());
  EXPECT_TRUE(allows(chosen.string()));
  EXPECT_TRUE(allows((outside_ / "picked/../sauvegarde.json").string()));
  EXPECT_FALSE(allows((outside_ / "autre.json").string()));
  // A file entry matches that one path: neither a sibling nor anything below it is opened.
  EXPECT_FALSE(allows((outside_ / "sauvegarde.json/x").string()));

  scope_.allow_tree((outside_ / "picked").string());
  // A picked tree covers the folder itself and any depth below it, even where "a" does not exist
  // yet.
  EXPECT_TRUE(allows((outside_ / "picked").string()));
  EXPECT_TRUE(allows((outside_ / "picked/a/b.csv").string()));

  // The engine's storage stays closed whatever the dialogs returned.
  scope_.allow_file((data_ / "localstorage/x").string());
  EXPECT_FALSE(allows((data_ / "localstorage/x").string()));
}

}  // namespace
}  // namespace zanvek
