#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "attempt_throttle.hpp"

namespace zanvek {

inline constexpr const char* kLoginFailedText = "Nom d’utilisateur ou mot de passe incorrect.";
inline constexpr const char* kPasswordTooShortText = "Le nouveau mot de passe doit contenir au moins 8 caractères.";
inline constexpr const char* kRecoveryImpossibleText = "Récupération impossible pour ce compte.";
inline constexpr const char* kWrongAnswerText = "La réponse secrète est incorrecte.";
inline constexpr const char* kAccountsDamagedText =
    "Les comptes sont illisibles : la base de données est endommagée. Restaurez la dernière sauvegarde avec le bouton "
    "« Restaurer une sauvegarde ».";

// The answer of a check that did not pass: its text and, when further tries
// must wait, the whole seconds to wait.
struct Refusal {
  std::string text;
  std::optional<int> wait_seconds;

  nlohmann::json to_json() const;
};

// The try of `key` held for its check, or the refusal, with no text, while
// the key must still wait.
std::variant<AttemptThrottle::Attempt, nlohmann::json> attempt_or_refusal(AttemptThrottle& throttle,
                                                                          const std::string& key);

// A wrong secret counted for `attempt`: refused with `text` and the wait it now imposes.
nlohmann::json counted_refusal(AttemptThrottle::Attempt& attempt, const char* text);

// Login: the account the page keeps (no hash, no salt) and the session begun,
// or a refusal. Unknown names cost one hash as known ones do. Throws on a
// database failure, with its text.
nlohmann::json check_login(const std::filesystem::path& data_dir, AttemptThrottle& throttle, const std::string& username,
                           const std::string& password);

// Reset by the secret answer: the new password stored, or a refusal.
nlohmann::json reset_by_answer(const std::filesystem::path& data_dir, AttemptThrottle& throttle,
                               const std::string& username, const std::string& answer, const std::string& new_password);

// Characters as the page counts them: UTF-16 code units.
std::size_t utf16_length(const std::string& text);

}  // namespace zanvek
