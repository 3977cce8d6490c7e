/*
 * Pins the French text for the errno values that have their own case, the fallback for the rest,
 * and the layout of the exception text. Error numbers are passed straight in, so no real write has
 * to fail.
 */
#include <cerrno>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "write_failure_french.hpp"

namespace zanvek {
namespace {

TEST(WriteFailureFrench, SaysWhyInWordsOfTheCounter) {
  const struct {
    int error;
    const char* reason;
  } cases[] = {
      {EROFS, "dossier en lecture seule"},
      {EACCES, "dossier en lecture seule"},
      {EPERM, "dossier en lecture seule"},
      {ENOSPC, "disque plein"},
      {EDQUOT, "disque plein"},
      {EFBIG, "fichier trop gros pour ce support"},
      {ENOENT, "support retiré ou dossier introuvable"},
      {ENOTDIR, "support retiré ou dossier introuvable"},
      {ENODEV, "support retiré"},
      {ENXIO, "support retiré"},
      {EIO, "support retiré"},
      {ENOMEDIUM, "support retiré"},
      {ESTALE, "support retiré"},
      {EISDIR, "un dossier porte déjà ce nom"},
      {ENAMETOOLONG, "nom de fichier trop long"},
      {0, "écriture refusée par le système"},
  };
  // The rows share one assertion line, so the strerror text tells which row failed.
  for (const auto& c : cases) EXPECT_EQ(write_failure_reason(c.error), c.reason) << std::strerror(c.error);
}

TEST(WriteFailureFrench, KeepsTheSystemsOwnTextForAnUnforeseenError) {
  // EMFILE has no case in the switch. The expected text calls strerror too, because its wording
  // depends on platform and locale.
  EXPECT_EQ(write_failure_reason(EMFILE), std::string("erreur du système : ") + std::strerror(EMFILE));
}

TEST(WriteFailureFrench, NamesTheFileAfterTheReason) {
  EXPECT_STREQ(write_failure("/media/cle/Etat_stock.pdf", EROFS).what(),
               "dossier en lecture seule (/media/cle/Etat_stock.pdf)");
}

}  // namespace
}  // namespace zanvek
