/*
 * Turns an errno value into a short French reason and pairs it with the target path in an
 * exception. Several numbers share one reason, and a number without a case falls back to the
 * system's own text.
 */
#include "write_failure_french.hpp"

#include <cerrno>
#include <cstring>

namespace zanvek {

std::string write_failure_reason(int error) {
  switch (error) {
    case EROFS:
    case EACCES:
    case EPERM:
      return "dossier en lecture seule";
    case ENOSPC:
    case EDQUOT:
      return "disque plein";
    case EFBIG:
      return "fichier trop gros pour ce support";
    // A pulled-out key takes its folder with it.
    case ENOENT:
    case ENOTDIR:
      return "support retiré ou dossier introuvable";
    case ENODEV:
    case ENXIO:
    case EIO:
    case ENOMEDIUM:
    case ESTALE:
      return "support retiré";
    case EISDIR:
      return "un dossier porte déjà ce nom";
    case ENAMETOOLONG:
      return "nom de fichier trop long";
    // A failure that left no number behind.
    case 0:
      return "écriture refusée par le système";
    default:
      return std::string("erreur du système : ") + std::strerror(error);
  }
}

// Returns the exception without throwing it, so the caller can throw it or hand it on.
std::runtime_error write_failure(const std::filesystem::path& target, int error) {
  return std::runtime_error(write_failure_reason(error) + " (" + target.string() + ")");
}

}  // namespace zanvek
