/*
 * Delivers one answer to a sink, whichever of resolving, rejecting or destruction comes first. An
 * atomic flag in the state picks the winner, and later answers are dropped silently.
 */
#include "responder.hpp"

#include <atomic>

namespace zanvek {

struct Responder::State {
  Sink sink;
  std::atomic<bool> done{false};

  void answer(bool ok, std::string payload) {
    if (done.exchange(true)) return;
    sink(ok, std::move(payload));
  }
};

Responder::Responder(Sink sink) : state_(std::make_shared<State>()) {
  state_->sink = std::move(sink);
}

Responder::~Responder() {
  // A moved-from responder has a null state, so it does not answer in place of the one that took
  // over.
  if (state_ && !state_->done.load()) {
    state_->answer(false, "la commande s’est terminée sans réponse");
  }
}

void Responder::resolve(const nlohmann::json& value) {
  state_->answer(true, value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void Responder::resolve_json_text(std::string json_text) { state_->answer(true, std::move(json_text)); }

void Responder::reject(std::string message) { state_->answer(false, std::move(message)); }

bool Responder::answered() const { return state_ && state_->done.load(); }

}  // namespace zanvek
