/*
 * Decodes the request on the calling thread, then hands the batch to the blocking pool, where it
 * runs and is answered. Bad arguments are rejected before a job number is drawn or a database
 * opened.
 */
#include "execute_sqlite_transaction.hpp"

#include <atomic>

#include "batch_job_answer.hpp"
#include "sql_batch.hpp"
#include "statements_argument.hpp"

namespace zanvek {

namespace {

std::uint64_t next_job_number() {
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

}  // namespace

void execute_sqlite_transaction(CommandRequest request) {
  auto decoded = statements_argument("execute_sqlite_transaction", "statements", request.args);
  if (auto* fault = std::get_if<Failure>(&decoded)) {
    request.responder.reject(std::move(fault->text));
    return;
  }
  TaskRuntime& runtime = request.app->runtime();
  // The closure owns all it needs, since the request is gone once this function returns; it is
  // mutable because answering takes a non-const responder.
  runtime.spawn_blocking([data_dir = request.app->folders().data,
                          statements = std::get<std::vector<SqlStatement>>(std::move(decoded)),
                          responder = std::move(request.responder), number = next_job_number(),
                          stop = runtime.stop_token()]() mutable {
    answer_from_batch_job(responder, number,
                          [&] { return run_sql_batch(data_dir, statements, BatchOptions{.stop = stop}); });
  });
}

}  // namespace zanvek
