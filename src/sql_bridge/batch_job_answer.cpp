/*
 * Turns the outcome of a batch into the answer to its request, wording a job that threw with its
 * number so that it differs from a failure the batch itself returned.
 */
#include "batch_job_answer.hpp"

#include "answering_task.hpp"
#include "exec_results_json.hpp"

namespace zanvek {

std::string failed_job_text(std::uint64_t job_number, std::string_view message) {
  std::string text = "la tâche " + std::to_string(job_number) + " s’est terminée anormalement";
  // A thrown value without a message leaves out the colon and quotes too.
  if (!message.empty()) text += " : \"" + std::string(message) + "\"";
  return text;
}

void answer_from_batch_job(Responder& responder, std::uint64_t job_number, const BatchJob& job) {
  answer_from(
      responder,
      [&job] {
        return map_value(job(), [](const std::vector<ExecResult>& results) {
          return JsonText{serialize_exec_results(results)};
        });
      },
      [job_number](std::string_view message) { return failed_job_text(job_number, message); });
}

}  // namespace zanvek
