#include "batch_job_answer.hpp"

#include <exception>

#include "exec_results_json.hpp"

namespace zanvek {

std::string failed_job_text(std::uint64_t job_number, std::string_view message) {
  std::string text = "la tâche " + std::to_string(job_number) + " s’est terminée anormalement";
  if (!message.empty()) text += " : \"" + std::string(message) + "\"";
  return text;
}

void answer_from_batch_job(Responder& responder, std::uint64_t job_number, const BatchJob& job) {
  try {
    auto outcome = job();
    if (auto* fault = std::get_if<Failure>(&outcome)) {
      responder.reject(std::move(fault->text));
      return;
    }
    responder.resolve_json_text(serialize_exec_results(std::get<std::vector<ExecResult>>(outcome)));
  } catch (const std::exception& error) {
    responder.reject(failed_job_text(job_number, error.what()));
  } catch (...) {
    responder.reject(failed_job_text(job_number, {}));
  }
}

}  // namespace zanvek
