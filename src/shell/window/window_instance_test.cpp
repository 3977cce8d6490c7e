/*
 * Checks who may hold a data folder: one claim at a time, a new claim once the holder has let go
 * or been killed, and no answer from a folder nobody holds. Each test has its own temporary
 * folder, so none depends on another.
 */
#include "window_instance.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "temp_folder.hpp"

namespace zanvek {
namespace {

TEST(WindowInstance, OneProcessHasTheDataFolderAtATime) {
  testing::TempFolder home;
  const auto folder = home.path() / "donnees";
  auto first = WindowInstance::claim(folder);
  ASSERT_NE(first, nullptr);
  // flock sets two separate opens of the file against each other even within one process, so this
  // needs no fork.
  EXPECT_EQ(WindowInstance::claim(folder), nullptr);
  EXPECT_NE(WindowInstance::claim(home.path() / "autre"), nullptr);
  first.reset();
  EXPECT_NE(WindowInstance::claim(folder), nullptr);
}

TEST(WindowInstance, AProcessKilledWhileHoldingItDoesNotBlockTheNext) {
  testing::TempFolder home;
  const auto folder = home.path() / "donnees";
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    const auto instance = WindowInstance::claim(folder);
    const char held = instance ? '1' : '0';
    [[maybe_unused]] const auto written = write(ready[1], &held, 1);
    // The child runs no main loop: it keeps the lock but answers no request until SIGKILL ends it.
    pause();
    _exit(0);
  }
  char held = 0;
  ASSERT_EQ(read(ready[0], &held, 1), 1);
  ASSERT_EQ(held, '1');
  EXPECT_EQ(WindowInstance::claim(folder), nullptr);
  // A holder that never answers (hung, or still starting) is not taken as brought forward.
  EXPECT_FALSE(bring_forward_window_of(folder));

  kill(holder, SIGKILL);
  // Once the child is reaped its descriptors are closed, so the claim below cannot race with its
  // exit.
  waitpid(holder, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  EXPECT_TRUE(std::filesystem::exists(folder / "window.lock"));
  EXPECT_NE(WindowInstance::claim(folder), nullptr);
}

TEST(WindowInstance, NobodyToBringForwardInAnEmptyFolder) {
  testing::TempFolder home;
  EXPECT_FALSE(bring_forward_window_of(home.path()));
}

}  // namespace
}  // namespace zanvek
