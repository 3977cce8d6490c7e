#include "unfinished_backups.hpp"

#include <string>

#include <glib.h>

namespace zanvek {

namespace fs = std::filesystem;

namespace {

fs::path notes_folder(const fs::path& data_dir) { return data_dir / "sauvegardes-inachevees"; }

// Only the hidden names that a backup gives its half file: a note changed
// by hand never removes anything else.
bool is_half_file_name(const fs::path& file) {
  const std::string name = file.filename().string();
  return name.starts_with(".") && name.ends_with(".part");
}

// Whether the half file is gone: removed now, or found absent from a folder
// that is there. A folder that is not (a USB key left out) keeps the note.
bool half_file_gone(const fs::path& half_file) {
  std::error_code error;
  if (fs::remove(half_file, error)) return true;
  return !error && fs::is_directory(half_file.parent_path(), error);
}

}  // namespace

UnfinishedBackupNote::UnfinishedBackupNote(const fs::path& data_dir, const fs::path& half_file) {
  if (half_file.empty()) return;
  std::error_code error;
  fs::create_directories(notes_folder(data_dir), error);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path note = notes_folder(data_dir) / (std::to_string(g_random_int()) + ".lien");
    fs::create_symlink(fs::absolute(half_file, error), note, error);
    if (!error) {
      note_ = note;
      return;
    }
    if (error != std::errc::file_exists) return;
  }
}

UnfinishedBackupNote::~UnfinishedBackupNote() {
  std::error_code ignored;
  if (!note_.empty()) fs::remove(note_, ignored);
}

void remove_unfinished_backups(const fs::path& data_dir) {
  std::error_code error;
  for (fs::directory_iterator notes(notes_folder(data_dir), error), end; !error && notes != end; notes.increment(error)) {
    std::error_code unreadable;
    const fs::path half_file = fs::read_symlink(notes->path(), unreadable);
    if (unreadable || !is_half_file_name(half_file) || half_file_gone(half_file)) {
      std::error_code ignored;
      fs::remove(notes->path(), ignored);
    }
  }
}

}  // namespace zanvek
