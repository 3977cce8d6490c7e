/*
 * Plays out what a backup cut short leaves behind, with two temporary folders for the data folder
 * and the USB key. Where a test needs a killed writing, a forked child holds an
 * UnfinishedBackupNote and kills itself, so the note's destructor does not run. The parent then
 * calls remove_unfinished_backups, as the next backup would, and looks at which files are left.
 */
#include "unfinished_backups.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "temp_folder.hpp"

namespace zanvek {
namespace {

namespace fs = std::filesystem;

class UnfinishedBackupsTest : public ::testing::Test {
 protected:
  UnfinishedBackupsTest() {
    fs::create_directories(data_);
    fs::create_directories(usb_key_);
  }

  // A half file under the hidden name a backup on FAT gives it.
  fs::path half_file(const char* backup_name) const {
    // The leading dot and the ending ".part" are both needed: without them the clean-up would drop
    // the note and leave the file.
    const fs::path half = usb_key_ / (std::string(".") + backup_name + ".1234.part");
    std::ofstream(half) << "{\n  \"app\": \"ZANVEK_OFFLINE\",\n  \"tab";
    return half;
  }

  bool notes_left() const {
    const fs::path notes = data_ / "sauvegardes-inachevees";
    // A notes folder that was never made and one that is empty both mean no note.
    return fs::exists(notes) && !fs::is_empty(notes);
  }

  // The note a writing killed while it wrote `half` leaves.
  void kill_while_writing(const fs::path& half) const {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const UnfinishedBackupNote note(data_, half);
      ::raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // An ordinary exit would fail here: the child must have died by a signal.
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_TRUE(notes_left());
  }

  // Declared before the two paths, which are built from it: members are initialised in the order
  // of declaration.
  testing::TempFolder temp_;
  fs::path data_ = temp_.path() / "donnees";
  fs::path usb_key_ = temp_.path() / "cle-usb";
};

TEST_F(UnfinishedBackupsTest, TheNextBackupRemovesTheHalfFileAKilledOneLeftUnderAnotherName) {
  const fs::path half = half_file("sauvegarde_pharmacie_2025-03-01.json");
  // An ASSERT inside the helper leaves only the helper; this wrapper ends the test too.
  ASSERT_NO_FATAL_FAILURE(kill_while_writing(half));

  remove_unfinished_backups(data_);
  EXPECT_FALSE(fs::exists(half));
  EXPECT_FALSE(notes_left());
}

TEST_F(UnfinishedBackupsTest, TheNoteStaysWhileItsKeyIsOutAndGoesWithTheHalfFileOnceItIsBack) {
  const fs::path half = half_file("sauvegarde.json");
  ASSERT_NO_FATAL_FAILURE(kill_while_writing(half));
  const fs::path unplugged = temp_.path() / "cle-retiree";
  // Takes away the half file and its folder together, as pulling out the key does; the absolute
  // path in the note fits again after the renaming back.
  fs::rename(usb_key_, unplugged);

  remove_unfinished_backups(data_);
  EXPECT_TRUE(notes_left());

  fs::rename(unplugged, usb_key_);
  remove_unfinished_backups(data_);
  EXPECT_FALSE(fs::exists(half));
  EXPECT_FALSE(notes_left());
}

TEST_F(UnfinishedBackupsTest, AWritingThatEndedLeavesNoNote) {
  { const UnfinishedBackupNote note(data_, half_file("sauvegarde.json")); }
  { const UnfinishedBackupNote unnamed(data_, fs::path()); }
  // The first note went with its destructor, though its half file is still there; the second had
  // an empty path and was never written.
  EXPECT_FALSE(notes_left());
}

TEST_F(UnfinishedBackupsTest, ANoteNeverRemovesAFileABackupDidNotName) {
  const fs::path document = usb_key_ / "ordonnances.pdf";
  std::ofstream(document) << "%PDF";
  fs::create_directories(data_ / "sauvegardes-inachevees");
  // The link's target lacks the hidden half file's form of name, so only the link is removed.
  fs::create_symlink(document, data_ / "sauvegardes-inachevees" / "1.lien");
  remove_unfinished_backups(data_);
  EXPECT_TRUE(fs::exists(document));
  EXPECT_FALSE(notes_left());
}

}  // namespace
}  // namespace zanvek
