#include "interface_font.hpp"

#include <glib.h>

#include <fstream>
#include <system_error>

namespace zanvek {

namespace {

std::string xml_text(const std::string& text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

}  // namespace

std::filesystem::path system_font_config() { return std::filesystem::path(ZANVEK_FONTCONFIG_CONFDIR) / "fonts.conf"; }

std::string interface_font_config(const std::filesystem::path& system_config) {
  // The alias comes first, so that the system's metric aliases then take
  // Arial on to its installed twin (Liberation Sans on Debian).
  return "<?xml version=\"1.0\"?>\n"
         "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
         "<fontconfig>\n"
         "  <alias binding=\"same\">\n"
         "    <family>Segoe UI</family>\n"
         "    <accept><family>Arial</family></accept>\n"
         "  </alias>\n"
         "  <include ignore_missing=\"yes\">" +
         xml_text(system_config.string()) +
         "</include>\n"
         "</fontconfig>\n";
}

std::optional<std::string> alias_interface_font(const std::filesystem::path& folder) {
  if (g_getenv("FONTCONFIG_FILE") || g_getenv("FONTCONFIG_PATH")) return std::nullopt;
  const auto file = folder / "fonts.conf";
  const auto written = folder / "fonts.conf.new";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return "cannot create " + folder.string() + ": " + error.message();
  {
    std::ofstream out(written, std::ios::binary | std::ios::trunc);
    out << interface_font_config(system_font_config());
    if (!out.flush()) return "cannot write " + written.string();
  }
  // Whole or not at all: another window may be reading it as it starts.
  std::filesystem::rename(written, file, error);
  if (error) return "cannot write " + file.string() + ": " + error.message();
  g_setenv("FONTCONFIG_FILE", file.c_str(), TRUE);
  return std::nullopt;
}

}  // namespace zanvek
