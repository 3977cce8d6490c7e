#include "account_service.hpp"

#include <exception>

#include "account_checks.hpp"
#include "account_session.hpp"
#include "services/call_args.hpp"

namespace zanvek {

namespace {

// Counted for the life of the process, whatever happens to the page.
AttemptThrottle& process_throttle() {
  static AttemptThrottle throttle;
  return throttle;
}

class AccountService final : public ServicePlugin {
 public:
  explicit AccountService(const ServiceContext& context) : app_(context.app) {}

  std::string_view name() const override { return "account"; }

  bool has_operation(std::string_view operation) const override {
    return operation == "login" || operation == "reset_password" || operation == "end_session";
  }

  void call(std::string_view operation, const CommandArgs& args, Responder responder) override {
    CallArgs in("account|" + std::string(operation), args);
    if (operation == "end_session") {
      account_session().end();
      return responder.resolve(nullptr);
    }
    const auto data_dir = app_->folders().data;
    auto answer = std::make_shared<Responder>(std::move(responder));
    if (operation == "login") {
      auto username = in.string("username");
      auto password = in.string("password");
      if (!in.ok()) return answer->reject(in.error());
      return spawn(answer, [=] { return check_login(data_dir, process_throttle(), username, password); });
    }
    auto username = in.string("username");
    auto secret_answer = in.string("answer");
    auto new_password = in.string("newPassword");
    if (!in.ok()) return answer->reject(in.error());
    spawn(answer, [=] { return reset_by_answer(data_dir, process_throttle(), username, secret_answer, new_password); });
  }

 private:
  // Hashing takes a perceptible moment: off the calling thread.
  template <class Work>
  void spawn(std::shared_ptr<Responder> answer, Work work) {
    app_->runtime().spawn_blocking([answer, work] {
      try {
        answer->resolve(work());
      } catch (const std::exception& error) {
        answer->reject(error.what());
      }
    });
  }

  std::shared_ptr<AppHandle> app_;
};

}  // namespace

std::unique_ptr<ServicePlugin> make_account_service(const ServiceContext& context) {
  return std::make_unique<AccountService>(context);
}

}  // namespace zanvek
