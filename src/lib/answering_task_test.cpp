/*
 * Sends work through the answering helpers on a real TaskRuntime and checks what the caller
 * receives. awaited_answer gives a responder and the end that waits for it; the responder moves
 * into the task, and the test blocks on the other end until the answer comes.
 */
#include "answering_task.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

#include "awaited_answer.hpp"

namespace zanvek {
namespace {

using testing::Answer;
using testing::awaited_answer;

Answer answer_of_task(std::function<Outcome<nlohmann::json>()> work) {
  TaskRuntime runtime;
  auto [responder, answer] = awaited_answer();
  spawn_blocking_answer(runtime, std::move(responder), std::move(work));
  // Waits for the answer while the runtime, local to this function, is still alive.
  return answer.get();
}

TEST(AnsweringTask, AnswersWhatTheWorkReturnsOrThrows) {
  struct Case {
    const char* name;
    std::function<Outcome<nlohmann::json>()> work;
    bool ok;
    std::string text;
  };
  const Case cases[] = {
      {"value", [] { return nlohmann::json{{"rows", 2}}; }, true, R"({"rows":2})"},
      {"returned failure", [] { return Failure{"fichier illisible"}; }, false, "fichier illisible"},
      {"thrown failure", []() -> Outcome<nlohmann::json> { throw std::runtime_error("disque plein"); }, false,
       "disque plein"},
      // Left to the task's guard: the released responder answers for it.
      {"unknown throw", []() -> Outcome<nlohmann::json> { throw 42; }, false,
       "la commande s’est terminée sans réponse"},
  };
  for (const auto& c : cases) {
    const auto answer = answer_of_task(c.work);
    EXPECT_EQ(answer.ok, c.ok) << c.name;
    EXPECT_EQ(answer.text, c.text) << c.name;
  }
}

TEST(AnsweringTask, ATaskOwnsWhatCannotBeCopied) {
  TaskRuntime runtime;
  auto [responder, answer] = awaited_answer();
  auto owned = std::make_unique<std::string>("\"seul\"");
  // The unique_ptr makes this lambda movable only, so the runtime must take it without copying;
  // `mutable` lets answer_from use the captured responder.
  runtime.spawn([responder = std::move(responder), owned = std::move(owned)]() mutable {
    answer_from(responder, [&] { return JsonText{*owned}; });
  });
  EXPECT_EQ(answer.get().text, "\"seul\"");
}

}  // namespace
}  // namespace zanvek
