#pragma once

#include <filesystem>

namespace zanvek {

// A backup written under a hidden name beside its file (where that file
// system has no unnamed files: FAT on a USB key), noted in the data folder
// while it is written, so that the half file a killed writing left goes at
// the next backup, whatever name and folder that one takes.
class UnfinishedBackupNote {
 public:
  // Notes nothing when `half_file` is empty: an unnamed file leaves nothing.
  UnfinishedBackupNote(const std::filesystem::path& data_dir, const std::filesystem::path& half_file);
  // To be dropped once the half file is gone: put in place or removed.
  ~UnfinishedBackupNote();
  UnfinishedBackupNote(const UnfinishedBackupNote&) = delete;
  UnfinishedBackupNote& operator=(const UnfinishedBackupNote&) = delete;

 private:
  std::filesystem::path note_;
};

// Removes the half files that the notes of killed writings name, and the
// notes of those removed or found gone. A note whose half file cannot be
// reached (its USB key left out) stays for a later backup.
void remove_unfinished_backups(const std::filesystem::path& data_dir);

}  // namespace zanvek
