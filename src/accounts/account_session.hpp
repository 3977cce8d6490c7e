#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace zanvek {

struct SessionHolder {
  std::int64_t id = 0;
  std::string role;
};

// Who is logged in, as the host knows it: set by a successful login, ended by
// a logout, by the login screen of a newly loaded page and by a restore that
// replaced the accounts. Rights the host checks are read from here, never
// from what the page says.
class AccountSession {
 public:
  void begin(SessionHolder holder);
  void end();
  std::optional<SessionHolder> current() const;

 private:
  mutable std::mutex mutex_;
  std::optional<SessionHolder> holder_;
};

// The one session of the process.
AccountSession& account_session();

}  // namespace zanvek
