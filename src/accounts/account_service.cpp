/*
 * Offers the account operations to the page as a service. Ending the session is answered at once
 * on the calling thread. Login and reset have their arguments checked there first, then their
 * check runs as a blocking task whose result goes to the responder.
 */
#include "account_service.hpp"

#include "account_checks.hpp"
#include "account_session.hpp"
#include "answering_task.hpp"
#include "services/call_args.hpp"

namespace zanvek {

namespace {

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
    // Hashing takes a perceptible moment: off the calling thread.
    const auto data_dir = app_->folders().data;
    if (operation == "login") {
      auto username = in.string("username");
      auto password = in.string("password");
      // Both arguments are read before the single test, and nothing is spawned if either is bad.
      if (!in.ok()) return responder.reject(in.error());
      // The lambda copies the folder and strings, so the task does not depend on `args` or this
      // object.
      return spawn_blocking_answer(app_->runtime(), std::move(responder), [=] {
        return check_login(data_dir, process_throttle(), username, password);
      });
    }
    // Anything not handled above is treated as reset_password, so a new operation needs its own
    // branch before this point.
    auto username = in.string("username");
    auto secret_answer = in.string("answer");
    auto new_password = in.string("newPassword");
    if (!in.ok()) return responder.reject(in.error());
    spawn_blocking_answer(app_->runtime(), std::move(responder), [=] {
      return reset_by_answer(data_dir, process_throttle(), username, secret_answer, new_password);
    });
  }

 private:
  std::shared_ptr<AppHandle> app_;
};

}  // namespace

std::unique_ptr<ServicePlugin> make_account_service(const ServiceContext& context) {
  return std::make_unique<AccountService>(context);
}

}  // namespace zanvek
