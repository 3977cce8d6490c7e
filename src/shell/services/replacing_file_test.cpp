/*
 * Writes a new file in a child process, then looks at the folder from the parent. Six cases cross
 * three endings (finished, abandoned, killed) with a target that existed before or did not. Each
 * one checks the folder's exact list of names, so a leftover temporary file fails the test.
 */
#include "replacing_file.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "folder_files.hpp"
#include "temp_folder.hpp"

namespace zanvek {
namespace {

namespace fs = std::filesystem;
using testing::contents;
using testing::names_in;

// How the writing of the new bytes ends.
enum class Ending { whole, failed, killed };

struct Case {
  const char* name;
  Ending ending;
  bool older_file;  // the target holds an earlier backup
};

// GoogleTest uses this to show a case by its name instead of its raw bytes.
void PrintTo(const Case& given, std::ostream* out) { *out << given.name; }

class ReplacingFileTest : public ::testing::TestWithParam<Case> {
 protected:
  testing::TempFolder temp_;
};

// The new bytes are a megabyte, written in pieces; a killed writer dies
// halfway, as the power going off would leave it.
void write_new_backup(const fs::path& target, Ending ending) {
  // Each piece is as large as the stream's buffer, so at the halfway point, after 8 of 16 pieces,
  // earlier ones have already gone to the file and are not just held in memory.
  const std::string piece(64 * 1024, 'n');
  ReplacingFile replacing(target);
  for (int written = 0; written < 16; ++written) {
    // SIGKILL cannot be caught, so no destructor runs; the early return below does run it.
    if (written == 8 && ending == Ending::killed) ::raise(SIGKILL);
    if (written == 8 && ending == Ending::failed) return;
    replacing.stream() << piece;
  }
  replacing.replace_target();
}

TEST_P(ReplacingFileTest, LeavesTheOlderFileOrTheWholeNewOneAndNothingBeside) {
  const auto& [name, ending, older_file] = GetParam();
  const fs::path folder = temp_.path() / "cle-usb";
  fs::create_directories(folder);
  const fs::path target = folder / "sauvegarde_pharmacie_2025-03-01.json";
  // The temporary stream closes at the end of this statement, so the older contents are in the
  // file before the fork.
  if (older_file) std::ofstream(target) << "ancienne sauvegarde";

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child leaves by _exit on both paths, so it never goes back into the test runner. Code 2
    // marks an exception.
    try {
      write_new_backup(target, ending);
    } catch (...) {
      ::_exit(2);
    }
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // An abandoned write is a plain return, so it too must exit with 0.
  if (ending == Ending::killed) {
    EXPECT_TRUE(WIFSIGNALED(status));
  } else {
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  if (ending == Ending::whole) {
    EXPECT_EQ(contents(target), std::string(16 * 64 * 1024, 'n'));
  } else if (older_file) {
    EXPECT_EQ(contents(target), "ancienne sauvegarde");
  }
  // A killed writer with no older file must leave an empty folder. That holds only where the file
  // system allows unnamed files, as a hidden name would outlive the kill.
  const bool target_there = ending == Ending::whole || older_file;
  EXPECT_EQ(names_in(folder),
            target_there ? std::vector<std::string>{target.filename().string()} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Endings, ReplacingFileTest,
                         ::testing::Values(Case{"WholeOverOlder", Ending::whole, true},
                                           Case{"WholeAlone", Ending::whole, false},
                                           Case{"FailedOverOlder", Ending::failed, true},
                                           Case{"FailedAlone", Ending::failed, false},
                                           Case{"KilledOverOlder", Ending::killed, true},
                                           Case{"KilledAlone", Ending::killed, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zanvek
