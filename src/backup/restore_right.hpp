#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "outcome.hpp"

namespace zanvek {

inline constexpr const char* kManagerOnlyText = "Seul le gérant peut restaurer une sauvegarde.";
inline constexpr const char* kWrongBackupPasswordText =
    "Mot de passe du gérant de cette sauvegarde incorrect : rien n’a été modifié.";
inline constexpr const char* kNoBackupManagerText =
    "Cette sauvegarde ne contient aucun compte gérant actif : son mot de passe ne peut pas être vérifié.";

// Whether every account of the database can be read. When one cannot, nobody
// can log in, so the restore cannot be left to a logged-in manager.
bool accounts_readable(const std::filesystem::path& data_dir);

// Whether `password` is that of the chosen file's own active manager
// account(s), hashed as at login; reads (and so checks) the whole file. Fails
// with the French reason when the file cannot be read or has no such account.
Outcome<bool> check_backup_manager_password(const std::filesystem::path& file, const std::string& password);

// Nothing when `password` opens the restore of `file`; else the refusal
// ({refused, waitSeconds?}) the page shows. Wrong passwords wait as the
// login's do, in the same count. Throws when the file cannot be read, has no
// active manager, or when a logged-in manager must restore instead.
std::optional<nlohmann::json> backup_password_refusal(const std::filesystem::path& data_dir,
                                                      const std::filesystem::path& file, const std::string& password);

}  // namespace zanvek
