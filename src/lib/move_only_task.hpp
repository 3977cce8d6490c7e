#pragma once

#include <concepts>
#include <memory>
#include <type_traits>
#include <utility>

namespace zanvek {

// A call without arguments that may own what can't be copied, such as a
// responder or a whole request: std::move_only_function<void()> before C++23.
class MoveOnlyTask {
 public:
  MoveOnlyTask() = default;

  template <class Callable>
    requires(!std::same_as<std::remove_cvref_t<Callable>, MoveOnlyTask> &&
             std::invocable<std::remove_cvref_t<Callable>&>)
  MoveOnlyTask(Callable&& callable)  // NOLINT(google-explicit-constructor): taken like a lambda
      : held_(std::make_unique<Held<std::remove_cvref_t<Callable>>>(std::forward<Callable>(callable))) {}

  explicit operator bool() const { return held_ != nullptr; }
  void operator()() { held_->run(); }

 private:
  struct Base {
    virtual ~Base() = default;
    virtual void run() = 0;
  };

  template <class Callable>
  struct Held final : Base {
    template <class Given>
    explicit Held(Given&& given) : callable(std::forward<Given>(given)) {}
    void run() override { callable(); }
    Callable callable;
  };

  std::unique_ptr<Base> held_;
};

}  // namespace zanvek
