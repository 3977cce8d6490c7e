/*
 * Turns a responder's callback into a future that a test can wait on.
 */
#include "awaited_answer.hpp"

namespace zanvek::testing {

AwaitedAnswer awaited_answer() {
  auto promise = std::make_shared<std::promise<Answer>>();
  auto future = promise->get_future();
  // The promise is shared because std::function needs a copyable callable and std::promise can
  // only be moved.
  Responder responder([promise](bool ok, std::string text) { promise->set_value(Answer{ok, std::move(text)}); });
  return AwaitedAnswer{std::move(responder), std::move(future)};
}

std::pair<CommandRequest, std::future<Answer>> request_with_answer(std::string name, CommandArgs args,
                                                                   std::shared_ptr<AppHandle> app) {
  auto [responder, answer] = awaited_answer();
  // The duty to answer moves with the responder: a request dropped unanswered still fulfils the
  // future, with the rejection text.
  CommandRequest request{
      .name = std::move(name),
      .args = std::move(args),
      .app = std::move(app),
      .responder = std::move(responder),
  };
  return {std::move(request), std::move(answer)};
}

}  // namespace zanvek::testing
