#include "french_locale.hpp"

#include <gtk/gtk.h>

#include <clocale>

namespace zanvek {

namespace {

constexpr const char* kFrenchLocale = "fr_FR.UTF-8";

bool locale_installed(const char* name) {
  const locale_t probe = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(nullptr));
  if (!probe) return false;
  freelocale(probe);
  return true;
}

}  // namespace

void use_french_locale() {
  if (locale_installed(kFrenchLocale)) {
    g_setenv("LANGUAGE", "fr_FR:fr", TRUE);
    g_setenv("LANG", kFrenchLocale, TRUE);
    g_setenv("LC_ALL", kFrenchLocale, TRUE);
  }
  gtk_disable_setlocale();
  std::setlocale(LC_ALL, "");
  // The host's own reading and writing of numbers (JSON, SQL, the rates
  // check) keeps the point as decimal mark, as in the tests.
  std::setlocale(LC_NUMERIC, "C");
}

void prefer_french(WebKitWebContext* context) {
  const gchar* const languages[] = {"fr-FR", "fr", nullptr};
  webkit_web_context_set_preferred_languages(context, languages);
}

}  // namespace zanvek
