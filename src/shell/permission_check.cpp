/*
 * Decides whether a page may call a command, from its origin, its window and web view labels, and
 * the permission set. The tests run from broad to narrow: unchecked own commands pass, other
 * origins are turned away, refused names stop, and what is left needs a grant whose patterns match
 * the caller.
 */
#include "permission_check.hpp"

#include <fnmatch.h>

#include <string>

namespace zanvek {

namespace {

bool any_pattern_matches(const std::vector<std::string>& patterns, const std::string& label) {
  for (const auto& pattern : patterns) {
    // Shell wildcards over the whole label: "main" doesn't match "main2", while "main*" does. An
    // empty pattern list matches nothing.
    if (fnmatch(pattern.c_str(), label.c_str(), 0) == 0) return true;
  }
  return false;
}

bool grant_matches(const Grant& grant, const CallOrigin& caller) {
  return any_pattern_matches(grant.webview_patterns, caller.webview_label) ||
         any_pattern_matches(grant.window_patterns, caller.window_label);
}

}  // namespace

bool names_own_command(std::string_view command) { return command.find('|') == std::string_view::npos; }

bool call_permitted(const PermissionSet& set, std::string_view own_origin, std::string_view command,
                    const CallOrigin& caller) {
  const bool from_own_origin = caller.origin == own_origin;
  if (names_own_command(command) && !set.own_commands_checked && from_own_origin) return true;
  // Every grant of the set is for the own origin: other pages get nothing.
  if (!from_own_origin) return false;
  const std::string name(command);
  // Looked up before the grants, so a refusal wins when a name is in both.
  if (set.refused.contains(name)) return false;
  const auto grants = set.granted.find(name);
  if (grants == set.granted.end()) return false;
  for (const auto& grant : grants->second) {
    if (grant_matches(grant, caller)) return true;
  }
  return false;
}

}  // namespace zanvek
