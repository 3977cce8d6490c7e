#include <chrono>
#include <future>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "sql_batch.hpp"
#include "temp_folder.hpp"
#include "testing/database_probe.hpp"

namespace zanvek {
namespace {

using namespace std::chrono_literals;
using testing::DatabaseProbe;

// Another connection takes the write lock; the batch must wait for it, and
// either run whole once it is free or run nothing when its wait runs out.
class SqlBatchLocking : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(holder_.exec("PRAGMA journal_mode = WAL; CREATE TABLE counts (n INTEGER);"), "");
    ASSERT_EQ(holder_.exec("BEGIN IMMEDIATE"), "");
  }

  // The batch's failure text, or "committed".
  std::future<std::string> start_batch(std::chrono::milliseconds busy_timeout, std::stop_token stop = {}) {
    return std::async(std::launch::async, [this, busy_timeout, stop] {
      const std::vector<SqlStatement> statements = {
          {.sql = "INSERT INTO counts (n) VALUES (1)", .params = {}, .minRowsAffected = {}},
          {.sql = "INSERT INTO counts (n) VALUES (2)", .params = {}, .minRowsAffected = {}},
      };
      const auto outcome =
          run_sql_batch(folder_.path(), statements, BatchOptions{.busy_timeout = busy_timeout, .stop = stop});
      const auto* fault = std::get_if<Failure>(&outcome);
      return fault ? fault->text : std::string("committed");
    });
  }

  testing::TempFolder folder_;
  DatabaseProbe holder_{folder_.path() / "zanvek.db"};
};

TEST_F(SqlBatchLocking, ALockHeldPastTheTimeoutFailsTheBatchBeforeAnyStatement) {
  auto batch = start_batch(150ms);
  EXPECT_EQ(batch.get(), "database is locked");

  ASSERT_EQ(holder_.exec("COMMIT"), "");
  EXPECT_EQ(holder_.integer("SELECT count(*) FROM counts"), 0);
}

TEST_F(SqlBatchLocking, ALockReleasedWithinTheTimeoutLetsTheBatchRun) {
  auto batch = start_batch(60s);
  // The batch cannot finish while the lock is held, however long we look.
  EXPECT_EQ(batch.wait_for(200ms), std::future_status::timeout);
  ASSERT_EQ(holder_.exec("INSERT INTO counts (n) VALUES (0); COMMIT"), "");

  EXPECT_EQ(batch.get(), "committed");
  EXPECT_EQ(holder_.text("SELECT group_concat(n, ',') FROM (SELECT n FROM counts ORDER BY rowid)"), "0,1,2");
}

TEST_F(SqlBatchLocking, TheExitEndsTheWaitForTheLockAndTheBatchRunsNothing) {
  std::stop_source exiting;
  auto batch = start_batch(60s, exiting.get_token());
  EXPECT_EQ(batch.wait_for(200ms), std::future_status::timeout);
  const auto asked = std::chrono::steady_clock::now();
  exiting.request_stop();
  // Well under the lock's wait, however busy the machine.
  ASSERT_EQ(batch.wait_for(10s), std::future_status::ready);
  EXPECT_LT(std::chrono::steady_clock::now() - asked, 10s);
  EXPECT_NE(batch.get(), "committed");

  ASSERT_EQ(holder_.exec("COMMIT"), "");
  EXPECT_EQ(holder_.integer("SELECT count(*) FROM counts"), 0);
  // A batch sent after the exit was asked runs nothing either.
  EXPECT_NE(start_batch(60s, exiting.get_token()).get(), "committed");
  EXPECT_EQ(holder_.integer("SELECT count(*) FROM counts"), 0);
}

}  // namespace
}  // namespace zanvek
