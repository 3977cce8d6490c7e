#pragma once

#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace zanvek {

// The host's one error convention. A failure the page reads is a plain text:
// returned as the `Failure` of an `Outcome` where the caller decides what
// follows, or thrown as a std::runtime_error from deep inside a task's work.
// The answering helper (answering_task.hpp) rejects the call with the text
// either way.
struct Failure {
  std::string text;
};

template <class T>
using Outcome = std::variant<T, Failure>;

// The value, or the failure thrown on, where it ends the work in hand.
template <class T>
T value_or_throw(Outcome<T> outcome) {
  if (auto* failure = std::get_if<Failure>(&outcome)) throw std::runtime_error(std::move(failure->text));
  return std::get<T>(std::move(outcome));
}

// The value passed through `convert`, or the failure as it stands.
template <class T, class Convert>
Outcome<std::invoke_result_t<Convert, T&&>> map_value(Outcome<T> outcome, Convert convert) {
  if (auto* failure = std::get_if<Failure>(&outcome)) return std::move(*failure);
  return convert(std::get<T>(std::move(outcome)));
}

}  // namespace zanvek
