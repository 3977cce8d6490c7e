#pragma once

#include <filesystem>
#include <string>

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

// Checks `password` against the chosen file's own active manager account(s),
// hashed as at login; reads (and so checks) the whole file. Nothing on
// success, else the French refusal.
Outcome<std::monostate> check_backup_manager_password(const std::filesystem::path& file, const std::string& password);

}  // namespace zanvek
