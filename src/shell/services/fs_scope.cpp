/*
 * Decides whether a path may be touched by comparing resolved paths part by part. The constructor
 * turns the permission patterns into allowed and denied entries, which stay fixed; picks from the
 * dialogs are appended to a run-time list under a mutex. Callers must pass a path through resolve
 * before allows, because a link or a ".." left in it would defeat the comparison.
 */
#include "fs_scope.hpp"

#include <algorithm>

namespace zanvek {

namespace fs = std::filesystem;

namespace {

const fs::path& base_folder(const AppFolders& folders, AppFolder base) {
  switch (base) {
    case AppFolder::config:
      return folders.config;
    case AppFolder::data:
      return folders.data;
    case AppFolder::local_data:
      return folders.local_data;
    case AppFolder::cache:
      return folders.cache;
    case AppFolder::log:
      return folders.log;
  }
  return folders.data;
}

// A trailing separator gives a path an empty last part, so "/a/b/" would not equal "/a/b"; it is
// cut to the latter. The root "/" has no relative part and is kept.
fs::path without_trailing_separator(fs::path path) {
  if (!path.has_filename() && path.has_relative_path()) return path.parent_path();
  return path;
}

// Whether `inner` lies strictly below `outer`, both resolved.
bool strictly_under(const fs::path& outer, const fs::path& inner) {
  const auto outer_parts = std::distance(outer.begin(), outer.end());
  const auto inner_parts = std::distance(inner.begin(), inner.end());
  // Whole parts are compared, not characters: "/a/b" contains "/a/b/c" but not "/a/bc". This
  // length test rules out the folder itself and keeps std::equal from running past the end of
  // `inner`.
  if (inner_parts <= outer_parts) return false;
  return std::equal(outer.begin(), outer.end(), inner.begin());
}

}  // namespace

std::optional<fs::path> FsScope::resolve(std::string_view path) {
  const fs::path given{std::string(path)};
  // The system would cut a path at a NUL byte: such a path names something else.
  if (path.empty() || !given.is_absolute() || path.find('\0') != std::string_view::npos) return std::nullopt;
  std::error_code error;
  // The weak form accepts a path whose last parts do not exist yet, so a new file can be checked
  // before it is created.
  auto resolved = fs::weakly_canonical(given, error);
  if (error) return std::nullopt;
  return without_trailing_separator(resolved.lexically_normal());
}

FsScope::FsScope(const PermissionSet& set, const AppFolders& folders) {
  const auto entries_of = [&folders](const std::vector<PathPattern>& patterns) {
    std::vector<Entry> entries;
    for (const auto& pattern : patterns) {
      auto path = base_folder(folders, pattern.base);
      if (!pattern.below.empty()) path /= pattern.below;
      const auto resolved = resolve(path.string());
      if (resolved) entries.push_back(Entry{*resolved, pattern.any_depth});
    }
    return entries;
  };
  allowed_ = entries_of(set.fs_allow);
  denied_ = entries_of(set.fs_deny);
}

bool FsScope::matches(const Entry& entry, const fs::path& resolved) {
  return entry.any_depth ? strictly_under(entry.path, resolved) : entry.path == resolved;
}

bool FsScope::allows(const fs::path& resolved) const {
  const auto hit = [&resolved](const Entry& entry) { return matches(entry, resolved); };
  if (std::any_of(denied_.begin(), denied_.end(), hit)) return false;
  if (std::any_of(allowed_.begin(), allowed_.end(), hit)) return true;
  // Only the run-time list changes after construction, so the two lists above are read without the
  // lock.
  std::lock_guard lock(runtime_mutex_);
  return std::any_of(runtime_.begin(), runtime_.end(), [&resolved](const Entry& entry) {
    return entry.path == resolved || (entry.any_depth && strictly_under(entry.path, resolved));
  });
}

void FsScope::add_runtime(std::string_view path, bool tree) {
  const auto resolved = resolve(path);
  // An unresolvable path is dropped without an error. A path picked twice is stored twice, which
  // changes no answer.
  if (!resolved) return;
  std::lock_guard lock(runtime_mutex_);
  runtime_.push_back(Entry{*resolved, tree});
}

void FsScope::allow_file(std::string_view path) { add_runtime(path, false); }

void FsScope::allow_tree(std::string_view path) { add_runtime(path, true); }

}  // namespace zanvek
