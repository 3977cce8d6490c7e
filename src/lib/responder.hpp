#pragma once

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace zanvek {

// Answers one call of the interface exactly once. A responder dropped without
// an answer rejects the call, so a task that throws never leaves a page waiting.
class Responder {
 public:
  // ok = true: `payload` is a JSON text for the resolved value;
  // ok = false: `payload` is the plain rejection text.
  using Sink = std::function<void(bool ok, std::string payload)>;

  explicit Responder(Sink sink);
  Responder(Responder&&) noexcept = default;
  Responder& operator=(Responder&&) noexcept = default;
  Responder(const Responder&) = delete;
  Responder& operator=(const Responder&) = delete;
  ~Responder();

  void resolve(const nlohmann::json& value);
  // For a result that is already a compact JSON text.
  void resolve_json_text(std::string json_text);
  void reject(std::string message);

  bool answered() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace zanvek
