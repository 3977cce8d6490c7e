/*
 * Decides whether a write target is one of the files the running application depends on, and words
 * the refusal. The list of those paths is built afresh for each call, and the target is compared
 * with them by name and by file identity; the first match supplies the text.
 */
#include "live_files.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "app_folders.hpp"
#include "database_files.hpp"

namespace zanvek {

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> live_files(const fs::path& data_dir) {
  const auto database = data_dir / kDatabaseFileName;
  const auto scratch = scratch_path(data_dir);
  std::vector<fs::path> files{database, scratch, with_suffix(scratch, "-journal"), data_dir / kWindowLockName};
  for (const char* companion : kCompanions) files.push_back(with_suffix(database, companion));
  return files;
}

// Whether both name one file or folder of one device: a bind mount, a hard
// link or another spelling reaches it under another path.
bool same_entry(const fs::path& one, const fs::path& other) {
  struct stat first{};
  struct stat second{};
  // A path that stat cannot examine matches nothing, so a missing file is never taken for another
  // missing one.
  return ::stat(one.c_str(), &first) == 0 && ::stat(other.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

}  // namespace

std::optional<std::string> live_file_refusal(const fs::path& data_dir, const fs::path& target) {
  const auto files = live_files(data_dir);
  const bool in_data_folder = same_entry(target.parent_path(), data_dir);
  const auto hit = std::find_if(files.begin(), files.end(), [&](const fs::path& file) {
    // The name test catches a file that does not exist yet, such as a -wal not created so far; the
    // identity test catches a hard link under another name or folder.
    return (in_data_folder && target.filename() == file.filename()) || same_entry(target, file);
  });
  if (hit == files.end()) return std::nullopt;
  return "Ce fichier est " +
         std::string(hit->filename() == kWindowLockName ? "le verrou de la fenêtre" : "la base de données en service") +
         " de l’application (" + hit->filename().string() +
         ") : aucun fichier enregistré ne peut le remplacer. Choisissez un autre nom ou un autre dossier.";
}

}  // namespace zanvek
