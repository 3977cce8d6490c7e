#pragma once

#include <concepts>
#include <memory>
#include <type_traits>
#include <utility>

namespace zanvek {

template <class Signature>
class MoveOnlyFunction;

// A call that may own what can't be copied, such as a responder or a whole
// request: std::move_only_function before C++23.
template <class Result, class... Args>
class MoveOnlyFunction<Result(Args...)> {
 public:
  MoveOnlyFunction() = default;

  template <class Callable>
    requires(!std::same_as<std::remove_cvref_t<Callable>, MoveOnlyFunction> &&
             std::is_invocable_r_v<Result, std::remove_cvref_t<Callable>&, Args...>)
  MoveOnlyFunction(Callable&& callable)  // NOLINT(google-explicit-constructor): taken like a lambda
      : held_(std::make_unique<Held<std::remove_cvref_t<Callable>>>(std::forward<Callable>(callable))) {}

  explicit operator bool() const { return held_ != nullptr; }
  Result operator()(Args... args) { return held_->run(std::forward<Args>(args)...); }

 private:
  struct Base {
    virtual ~Base() = default;
    virtual Result run(Args... args) = 0;
  };

  template <class Callable>
  struct Held final : Base {
    template <class Given>
    explicit Held(Given&& given) : callable(std::forward<Given>(given)) {}
    Result run(Args... args) override { return callable(std::forward<Args>(args)...); }
    Callable callable;
  };

  std::unique_ptr<Base> held_;
};

// A call without arguments, as the run time and the main loop take them.
using MoveOnlyTask = MoveOnlyFunction<void()>;

}  // namespace zanvek
