/*
 * Kills a process with SIGKILL while it writes batches, then checks that the database holds each
 * batch completely or not at all. The child reports each commit with one byte through a pipe; the
 * parent counts the bytes, kills it, reaps it and only then opens the file. Heads, lines and
 * totals are written together in each batch, so any disagreement between them betrays a torn one.
 */
#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "sql_batch.hpp"
#include "temp_folder.hpp"
#include "testing/database_probe.hpp"

namespace zanvek {
namespace {

using testing::DatabaseProbe;

constexpr int kLinesPerBatch = 200;
constexpr int kBatchesBeforeKill = 25;

// One head row, its lines pointing at it, and the running total: a batch is
// whole only when all of them are there.
std::vector<SqlStatement> stream_batch(int number) {
  std::vector<SqlStatement> statements;
  statements.push_back({.sql = "INSERT INTO heads (label) VALUES ($1)", .params = {"lot " + std::to_string(number)},
                        .minRowsAffected = {}});
  for (int line = 0; line < kLinesPerBatch; ++line) {
    // The inner braces make the object {"__lastInsertId": 0}, which points at result 0 of this
    // batch, the head. The index stays 0 for each line, although every line inserted has an id of
    // its own.
    statements.push_back({.sql = "INSERT INTO lines (head_id, seq) VALUES ($1, $2)",
                          .params = {{{"__lastInsertId", 0}}, line},
                          .minRowsAffected = {}});
  }
  statements.push_back({.sql = "UPDATE totals SET heads = heads + 1, lines = lines + $1", .params = {kLinesPerBatch},
                        .minRowsAffected = 1});
  return statements;
}

// Writes batches until killed, one byte on `done` after each commit.
[[noreturn]] void run_stream(const std::filesystem::path& data_dir, int done) {
  for (int number = 0;; ++number) {
    const auto outcome = run_sql_batch(data_dir, stream_batch(number));
    if (std::holds_alternative<Failure>(outcome) || write(done, "x", 1) != 1) _exit(1);
  }
}

class SqlBatchKilled : public ::testing::TestWithParam<const char*> {};

TEST_P(SqlBatchKilled, LeavesEveryBatchWholeOrAbsent) {
  const testing::TempFolder folder;
  {
    // The block closes this connection before the fork, as SQLite forbids carrying an open one
    // into a child process.
    DatabaseProbe setup(folder.path() / "zanvek.db");
    ASSERT_EQ(setup.exec(std::string("PRAGMA journal_mode = ") + GetParam() + R"~(;
        CREATE TABLE heads (id INTEGER PRIMARY KEY, label TEXT NOT NULL);
        CREATE TABLE lines (id INTEGER PRIMARY KEY, head_id INTEGER NOT NULL REFERENCES heads(id), seq INTEGER);
        CREATE TABLE totals (heads INTEGER NOT NULL, lines INTEGER NOT NULL);
        INSERT INTO totals VALUES (0, 0);)~"),
              "");
  }

  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  const pid_t writer = fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    close(pipe_ends[0]);
    run_stream(folder.path(), pipe_ends[1]);
  }
  // With the parent's copy of the write end closed, read returns 0 if the child dies early,
  // instead of blocking forever.
  close(pipe_ends[1]);
  char ack = 0;
  int committed = 0;
  while (committed < kBatchesBeforeKill && read(pipe_ends[0], &ack, 1) == 1) ++committed;
  kill(writer, SIGKILL);
  int status = 0;
  waitpid(writer, &status, 0);
  close(pipe_ends[0]);
  ASSERT_EQ(committed, kBatchesBeforeKill) << "the writer stopped by itself";
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  DatabaseProbe after(folder.path() / "zanvek.db");
  EXPECT_EQ(after.text("PRAGMA integrity_check"), "ok");
  const auto heads = after.integer("SELECT count(*) FROM heads");
  // The kill can land after a further commit whose byte was not yet counted, so there may be more
  // than 25 heads.
  EXPECT_GE(heads, kBatchesBeforeKill);
  EXPECT_EQ(after.integer("SELECT count(*) FROM lines"), heads * kLinesPerBatch);
  // The total alone would miss a head with 199 lines beside one with 201.
  EXPECT_EQ(after.integer("SELECT count(*) FROM (SELECT head_id FROM lines GROUP BY head_id HAVING count(*) != " +
                          std::to_string(kLinesPerBatch) + ")"),
            0);
  // integrity_check does not look at foreign keys, so orphan lines are sought separately.
  EXPECT_EQ(after.integer("SELECT count(*) FROM lines WHERE head_id NOT IN (SELECT id FROM heads)"), 0);
  // With 26 heads stored, this expects "26,5200".
  EXPECT_EQ(after.text("SELECT heads || ',' || lines FROM totals"),
            std::to_string(heads) + "," + std::to_string(heads * kLinesPerBatch));
}

INSTANTIATE_TEST_SUITE_P(JournalModes, SqlBatchKilled, ::testing::Values("WAL", "DELETE"));

}  // namespace
}  // namespace zanvek
