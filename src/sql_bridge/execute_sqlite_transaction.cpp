#include "execute_sqlite_transaction.hpp"

#include <atomic>
#include <memory>

#include "batch_job_answer.hpp"
#include "sql_batch.hpp"
#include "statements_argument.hpp"

namespace zanvek {

namespace {

std::uint64_t next_job_number() {
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

// What the blocking job owns. Held through a shared pointer because the run
// time's tasks must be copyable while a responder is not.
struct BatchJobState {
  std::filesystem::path data_dir;
  std::vector<SqlStatement> statements;
  Responder responder;
  std::uint64_t number;
};

}  // namespace

void execute_sqlite_transaction(CommandRequest request) {
  auto decoded = statements_argument("execute_sqlite_transaction", "statements", request.args);
  if (auto* fault = std::get_if<Failure>(&decoded)) {
    request.responder.reject(std::move(fault->text));
    return;
  }
  auto state = std::make_shared<BatchJobState>(BatchJobState{
      .data_dir = request.app->folders().data,
      .statements = std::get<std::vector<SqlStatement>>(std::move(decoded)),
      .responder = std::move(request.responder),
      .number = next_job_number(),
  });
  request.app->runtime().spawn_blocking([state] {
    answer_from_batch_job(state->responder, state->number,
                          [&state] { return run_sql_batch(state->data_dir, state->statements); });
  });
}

}  // namespace zanvek
