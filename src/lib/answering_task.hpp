#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

#include "outcome.hpp"
#include "responder.hpp"
#include "task_runtime.hpp"

namespace zanvek {

// A result already written as compact JSON, answered as it stands.
struct JsonText {
  std::string text;
};

inline void answer_value(Responder& responder, const nlohmann::json& value) { responder.resolve(value); }
inline void answer_value(Responder& responder, JsonText value) { responder.resolve_json_text(std::move(value.text)); }

// A failure rejects with its text; a value answers as above.
template <class T>
void answer_value(Responder& responder, Outcome<T> outcome) {
  if (auto* failure = std::get_if<Failure>(&outcome)) return responder.reject(std::move(failure->text));
  answer_value(responder, std::get<T>(std::move(outcome)));
}

// What a thrown failure answers when the caller gives no wording of its own:
// the exception's text as it stands.
struct ThrownText {
  std::string operator()(std::string_view what) const { return std::string(what); }
};

// Runs `work` and answers with what it returns. What it throws rejects with
// `describe` of the exception's text, or of an empty text for a throw that is
// no std::exception. Without a wording of its own, such a throw goes on to the
// task's guard, and the released responder answers for it.
template <class Work, class Describe = ThrownText>
void answer_from(Responder& responder, Work&& work, Describe describe = {}) {
  try {
    answer_value(responder, std::forward<Work>(work)());
  } catch (const std::exception& error) {
    responder.reject(describe(error.what()));
  } catch (...) {
    if constexpr (std::is_same_v<Describe, ThrownText>) {
      throw;
    } else {
      responder.reject(describe({}));
    }
  }
}

// Runs `work` on the blocking pool and answers the call from it.
template <class Work>
void spawn_blocking_answer(TaskRuntime& runtime, Responder responder, Work work) {
  runtime.spawn_blocking(
      [responder = std::move(responder), work = std::move(work)]() mutable { answer_from(responder, work); });
}

}  // namespace zanvek
