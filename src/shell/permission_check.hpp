#pragma once

#include <string_view>

#include "call_origin.hpp"
#include "permission_set.hpp"

namespace zanvek {

// A name without a service part ("force_exit_app") is one of the
// application's own commands; "<service>|<operation>" names a service operation.
bool names_own_command(std::string_view command);

// Whether the page described by `caller` may call `command`. Own commands pass
// from the own origin unless the set checks them; every other call needs a
// grant matching the caller's window or web view, and the own origin.
bool call_permitted(const PermissionSet& set, std::string_view own_origin, std::string_view command,
                    const CallOrigin& caller);

}  // namespace zanvek
