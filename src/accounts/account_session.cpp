/*
 * Keeps the session holder behind one mutex: begin() replaces a previous holder, and current()
 * returns a copy that a later end() cannot change.
 */
#include "account_session.hpp"

namespace zanvek {

void AccountSession::begin(SessionHolder holder) {
  std::lock_guard lock(mutex_);
  holder_ = std::move(holder);
}

void AccountSession::end() {
  std::lock_guard lock(mutex_);
  holder_.reset();
}

std::optional<SessionHolder> AccountSession::current() const {
  std::lock_guard lock(mutex_);
  return holder_;
}

AccountSession& account_session() {
  static AccountSession session;
  return session;
}

}  // namespace zanvek
