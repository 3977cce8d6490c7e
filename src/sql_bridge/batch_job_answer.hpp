#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "responder.hpp"
#include "sql_records.hpp"

namespace zanvek {

using BatchJob = std::function<Outcome<std::vector<ExecResult>>()>;

// "la tâche <n> s’est terminée anormalement", with the failure's message
// between double quotes when there is one.
std::string failed_job_text(std::uint64_t job_number, std::string_view message);

// Runs the job and answers once: the results as compact JSON, the batch's own
// failure text unchanged, or the description of a job that ended abnormally.
void answer_from_batch_job(Responder& responder, std::uint64_t job_number, const BatchJob& job);

}  // namespace zanvek
