#pragma once

#include <future>
#include <memory>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "command_request.hpp"

namespace zanvek::testing {

// One answer as the page receives it.
struct Answer {
  bool ok = false;
  std::string text;  // the result's JSON text, or the error text

  // The result, or the error text as a JSON string. Parsed on demand so that
  // benchmarks waiting on answers time the command, not the test's reading.
  nlohmann::json value() const { return ok ? nlohmann::json::parse(text) : nlohmann::json(text); }
};

// A responder and the future of its answer.
struct AwaitedAnswer {
  Responder responder;
  std::future<Answer> answer;
};
AwaitedAnswer awaited_answer();

// A request whose answer arrives through the returned future.
std::pair<CommandRequest, std::future<Answer>> request_with_answer(std::string name, CommandArgs args,
                                                                   std::shared_ptr<AppHandle> app);

}  // namespace zanvek::testing
