/*
 * Runs the transaction command through the dispatcher against a real database in a temporary
 * folder, then looks at the stored rows through a separate probe connection. Both sides are
 * checked: the text the page gets, and what the batch left in the file. The last test skips the
 * dispatcher and database and feeds made-up jobs to answer_from_batch_job, to reach endings a real
 * batch does not readily give.
 */
#include "execute_sqlite_transaction.hpp"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "awaited_answer.hpp"
#include "batch_job_answer.hpp"
#include "dispatcher.hpp"
#include "folder_app.hpp"
#include "temp_folder.hpp"
#include "testing/database_probe.hpp"

namespace zanvek {
namespace {

using nlohmann::json;
using testing::Answer;

// The command as the page reaches it: through the dispatcher, on the run time.
class ExecuteSqliteTransaction : public ::testing::Test {
 protected:
  Answer call(const std::string& arguments) { return call_with(CommandArgs{json::parse(arguments)}); }

  Answer call_with(CommandArgs arguments) {
    auto [request, answer] =
        testing::request_with_answer("execute_sqlite_transaction", std::move(arguments), app_);
    EXPECT_TRUE(invoke_handler(request));
    // The handler returns before the batch has run. Waiting here lets a probe made after the call
    // see the finished work.
    return answer.get();
  }

  testing::DatabaseProbe probe() { return testing::DatabaseProbe(folder_.path() / "zanvek.db"); }

  // The order matters: app_ is built from the folder and the runtime, so both must come before it,
  // and the folder is removed last.
  testing::TempFolder folder_;
  TaskRuntime runtime_;
  std::shared_ptr<AppHandle> app_ = std::make_shared<testing::FolderApp>(folder_.path(), runtime_);
};

TEST_F(ExecuteSqliteTransaction, AnswersTheResultsAsCompactJson) {
  // An empty batch is a success with no results, even before any table exists.
  EXPECT_EQ(call(R"~({"statements": []})~").text, "[]");
  ASSERT_EQ(probe().exec("CREATE TABLE expenses (id INTEGER PRIMARY KEY, label TEXT, amount REAL)"), "");

  const auto answer = call(R"~({"statements": [
      {"sql": "INSERT INTO expenses (label, amount) VALUES ($1, $2)", "params": ["Loyer", 150000]},
      {"sql": "UPDATE expenses SET amount = amount + 1"}]})~");
  // An UPDATE leaves SQLite's last insert rowid alone, so both results are expected to carry the
  // id of the inserted row.
  const auto id = probe().integer("SELECT max(id) FROM expenses");
  EXPECT_TRUE(answer.ok);
  EXPECT_EQ(answer.text, R"~([{"rowsAffected":1,"lastInsertId":)~" + std::to_string(id) +
                                R"~(},{"rowsAffected":1,"lastInsertId":)~" + std::to_string(id) + "}]");
}

TEST_F(ExecuteSqliteTransaction, RejectsBadArgumentsWithoutRunningAnything) {
  ASSERT_EQ(probe().exec("CREATE TABLE expenses (id INTEGER PRIMARY KEY, label TEXT)"), "");
  const std::string prefix = "invalid args `statements` for command `execute_sqlite_transaction`: ";

  const auto missing = call(R"~({"statement": []})~");
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.text, prefix + "command execute_sqlite_transaction missing required key statements");

  // The bytes spell a valid empty JSON object, yet the payload is refused for its kind, before any
  // key is looked up.
  const auto bytes = call_with(CommandArgs{std::vector<std::uint8_t>{'{', '}'}});
  EXPECT_EQ(bytes.text, prefix +
                               "command execute_sqlite_transaction expected a value for key statements but the IPC "
                               "call used a bytes payload");

  // The first statement is sound, but the whole list is decoded before the batch starts, so the
  // fault in the second keeps both from running.
  const auto second_bad = call(R"~({"statements": [
      {"sql": "INSERT INTO expenses (label) VALUES ('premier')"},
      {"params": []}]})~");
  EXPECT_EQ(second_bad.text, prefix + "missing field `sql`");
  EXPECT_EQ(probe().integer("SELECT count(*) FROM expenses"), 0);
}

TEST_F(ExecuteSqliteTransaction, PassesTheBatchsFailureOnUnchanged) {
  ASSERT_EQ(probe().exec("CREATE TABLE expenses (id INTEGER PRIMARY KEY, label TEXT)"), "");
  // The nested array cannot be bound to a parameter. The first insert comes before it in the
  // batch, so the count of 0 below shows that the rollback took it away.
  const auto answer = call(R"~({"statements": [
      {"sql": "INSERT INTO expenses (label) VALUES ('premier')"},
      {"sql": "INSERT INTO expenses (label) VALUES ($1)", "params": [[1, 2]]}]})~");
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.text, "Type de paramètre SQLite non pris en charge");
  EXPECT_EQ(probe().integer("SELECT count(*) FROM expenses"), 0);
}

TEST(BatchJobAnswer, AJobThatEndsAbnormallyIsDescribed) {
  const auto answer_of = [](const BatchJob& job) {
    // The app may be null because answer_from_batch_job is given only the responder, the number
    // and the job.
    auto [request, answer] = testing::request_with_answer("execute_sqlite_transaction", json::object(), nullptr);
    answer_from_batch_job(request.responder, 7, job);
    return answer.get();
  };
  const auto thrown = answer_of([]() -> Outcome<std::vector<ExecResult>> { throw std::runtime_error("disque plein"); });
  EXPECT_FALSE(thrown.ok);
  EXPECT_EQ(thrown.text, "la tâche 7 s’est terminée anormalement : \"disque plein\"");

  // An int carries no message, unlike the exception above, so the text stops after the number.
  const auto unknown = answer_of([]() -> Outcome<std::vector<ExecResult>> { throw 42; });
  EXPECT_EQ(unknown.text, "la tâche 7 s’est terminée anormalement");

  const auto fine = answer_of([] { return Outcome<std::vector<ExecResult>>{std::vector<ExecResult>{{2, -5}}}; });
  EXPECT_TRUE(fine.ok);
  EXPECT_EQ(fine.text, R"~([{"rowsAffected":2,"lastInsertId":-5}])~");
}

}  // namespace
}  // namespace zanvek
