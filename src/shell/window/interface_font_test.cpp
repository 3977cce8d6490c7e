/*
 * Checks the interface's font configuration with the fontconfig library itself and the fonts of
 * the machine running the tests. Our file and the system's are loaded as two separate
 * configurations, so the same family can be looked up in both and the resulting font files
 * compared. The other cases cover an environment already set, a folder that cannot be created, and
 * markup characters in the included path.
 */
#include "interface_font.hpp"

#include <fontconfig/fontconfig.h>
#include <glib.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "temp_folder.hpp"

namespace zanvek {
namespace {

struct ConfigRelease {
  void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
using ConfigHandle = std::unique_ptr<FcConfig, ConfigRelease>;

// Null when the file cannot be parsed or the fonts cannot be listed. Matching needs the font list,
// so it is built here.
ConfigHandle load_config(const std::filesystem::path& file) {
  ConfigHandle config(FcConfigCreate());
  if (!FcConfigParseAndLoad(config.get(), reinterpret_cast<const FcChar8*>(file.c_str()), FcTrue)) return nullptr;
  if (!FcConfigBuildFonts(config.get())) return nullptr;
  return config;
}

// The file of the face that `family` gets under `config`, as the web view asks.
std::string matched_file(FcConfig* config, const char* family) {
  // FcFontMatch expects a pattern that has been through the configuration's rules and then the
  // defaults. The alias takes effect in the first of these steps.
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* font = FcFontMatch(config, pattern, &result);
  FcPatternDestroy(pattern);
  if (!font) return "";
  FcChar8* file = nullptr;
  // The string belongs to `font`, so it is copied before the pattern is destroyed.
  std::string found = FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch ? reinterpret_cast<char*>(file) : "";
  FcPatternDestroy(font);
  return found;
}

class InterfaceFont : public ::testing::Test {
 protected:
  // The environment is shared by the whole process, so a variable set by an earlier test would
  // make alias_interface_font return early.
  void SetUp() override {
    g_unsetenv("FONTCONFIG_FILE");
    g_unsetenv("FONTCONFIG_PATH");
  }
  testing::TempFolder folder_;
};

TEST_F(InterfaceFont, SegoeUiGetsArialsFaceAndEveryOtherFamilyKeepsTheSystemsOwn) {
  ASSERT_EQ(alias_interface_font(folder_.path()), std::nullopt);
  const std::filesystem::path written = folder_.path() / "fonts.conf";
  ASSERT_STREQ(g_getenv("FONTCONFIG_FILE"), written.c_str());

  const ConfigHandle ours = load_config(written);
  const ConfigHandle system = load_config(system_font_config());
  ASSERT_TRUE(ours && system);
  const std::string arial = matched_file(system.get(), "Arial");
  // The face need not be Arial itself: the system's substitute serves as well. An empty name would
  // let two failed lookups pass as equal.
  ASSERT_FALSE(arial.empty());
  EXPECT_EQ(matched_file(ours.get(), "Segoe UI"), arial);
  for (const char* family : {"Arial", "sans-serif", "serif", "monospace", "Consolas"}) {
    EXPECT_EQ(matched_file(ours.get(), family), matched_file(system.get(), family)) << family;
  }
}

TEST_F(InterfaceFont, AMachineThatChoseItsFontconfigKeepsIt) {
  for (const char* variable : {"FONTCONFIG_FILE", "FONTCONFIG_PATH"}) {
    // Clears the previous round's variable; otherwise FONTCONFIG_FILE would still be set in the
    // second round and FONTCONFIG_PATH would go untested.
    SetUp();
    g_setenv(variable, "/etc/fonts/chosen", TRUE);
    EXPECT_EQ(alias_interface_font(folder_.path()), std::nullopt);
    EXPECT_STREQ(g_getenv(variable), "/etc/fonts/chosen");
    EXPECT_FALSE(std::filesystem::exists(folder_.path() / "fonts.conf")) << variable;
  }
}

TEST_F(InterfaceFont, AnUnwritableFolderIsReportedAndChangesNothing) {
  // A plain file where a parent folder is needed makes the creation fail even for root, whom
  // permission bits would not stop.
  const auto blocked = folder_.path() / "file";
  std::ofstream(blocked) << "x";
  const auto failure = alias_interface_font(blocked / "cache");
  ASSERT_TRUE(failure.has_value());
  EXPECT_NE(failure->find("cache"), std::string::npos);
  EXPECT_EQ(g_getenv("FONTCONFIG_FILE"), nullptr);
}

TEST(InterfaceFontConfig, ASystemPathWithMarkupCharactersStaysOnePath) {
  const std::string text = interface_font_config("/opt/a&b <c>/\"fonts\".conf");
  ConfigHandle config(FcConfigCreate());
  // The included path need not exist, as the include ignores missing files; the parse checks the
  // markup.
  EXPECT_TRUE(FcConfigParseAndLoadFromMemory(config.get(), reinterpret_cast<const FcChar8*>(text.c_str()), FcTrue));
  EXPECT_NE(text.find("/opt/a&amp;b &lt;c&gt;/&quot;fonts&quot;.conf"), std::string::npos);
}

}  // namespace
}  // namespace zanvek
