#pragma once

#include <memory>

#include "service_plugin.hpp"

namespace zanvek {

// "account|login" {username, password} -> {account} or {refused, waitSeconds};
// "account|reset_password" {username, answer, newPassword} -> {reset: true} or
// {refused, waitSeconds}, the answer normalised by the page as at its save;
// "account|end_session" -> null.
// Hashes are computed here, wrong attempts are counted here per user name, and
// the session is kept here, so none of them can be cleared by reloading the page.
std::unique_ptr<ServicePlugin> make_account_service(const ServiceContext& context);

}  // namespace zanvek
