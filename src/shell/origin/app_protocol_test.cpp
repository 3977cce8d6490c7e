/*
 * Checks how requests on the application's origin turn into responses, using a small in-memory
 * table of Brotli-compressed files. AssetTable owns the paths and compressed bytes; each test
 * builds one, asks for a URL or a path and compares what comes back. The parameterised suite
 * covers requests answered with status 200, many of them by the start page. The remaining tests
 * cover a damaged stream, a table without a start page, and the exactness of the lookup.
 */
#include "app_protocol.hpp"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <deque>
#include <ostream>
#include <string>
#include <vector>

namespace zanvek {
namespace {

constexpr std::string_view kStartPage =
    "<!doctype html>\n<html lang=\"fr\"><head><title>Zanvek</title></head><body><div id=\"root\"></div></body></html>";
constexpr std::string_view kBundle = "console.log('bundle');";
constexpr std::string_view kStyles = "body{color:#263f35}";

std::vector<std::uint8_t> compress(std::string_view text) {
  std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(text.size()) + 16);
  // Goes in as the room in the buffer and comes back as the bytes written, which is why the buffer
  // is cut to it afterwards.
  size_t size = out.size();
  BrotliEncoderCompress(9, 22, BROTLI_MODE_GENERIC, text.size(), reinterpret_cast<const uint8_t*>(text.data()), &size,
                        out.data());
  out.resize(size);
  return out;
}

// A small table shaped like the real build output, sorted by path.
class AssetTable {
 public:
  explicit AssetTable(bool with_start_page = true, bool damage_styles = false) {
    // Entries stay in the order of these calls, so a new file has to be added at its sorted place:
    // "/assets/..." comes before "/index.html".
    add("/assets/index-B1.js", compress(kBundle));
    // Five raw bytes in place of a compressed stream make the entry present in the table but
    // impossible to decompress.
    add("/assets/index-C2.css", damage_styles ? std::vector<std::uint8_t>{1, 2, 3, 4, 5} : compress(kStyles));
    if (with_start_page) add("/index.html", compress(kStartPage));
  }
  EmbeddedAssets assets() const { return {entries_, {}}; }

 private:
  void add(std::string path, std::vector<std::uint8_t> data) {
    paths_.push_back(std::move(path));
    blobs_.push_back(std::move(data));
    entries_.push_back({paths_.back(), blobs_.back()});
  }
  // A deque leaves its elements where they are when it grows at the end, so what an entry refers
  // to in paths_ or blobs_ stays valid through later add calls. A vector could move them.
  std::deque<std::string> paths_;
  std::deque<std::vector<std::uint8_t>> blobs_;
  std::vector<AssetEntry> entries_;
};

// Gives the first value whose name matches exactly, case included. An absent header and an empty
// one both read as "".
std::string header(const AppResponse& response, std::string_view name) {
  for (const auto& [key, value] : response.headers) {
    if (key == name) return value;
  }
  return "";
}

struct ServeCase {
  const char* name;
  const char* url;
  std::string_view body;
  const char* content_type;
};

void PrintTo(const ServeCase& c, std::ostream* os) { *os << c.url; }

class ServeTest : public ::testing::TestWithParam<ServeCase> {};

TEST_P(ServeTest, ServesTheExpectedFile) {
  const AssetTable table;
  const auto& c = GetParam();
  const auto response = serve_app_protocol_request(table.assets(), c.url);
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, c.body);
  EXPECT_EQ(header(response, "Content-Type"), c.content_type);
  EXPECT_EQ(header(response, "Access-Control-Allow-Origin"), "zanvek://localhost");
  EXPECT_EQ(header(response, "Content-Security-Policy"), "");
  // The count rules out a policy header that is present but empty, which the check above can't
  // tell from an absent one.
  EXPECT_EQ(response.headers.size(), 2u);
}

// Expected results worth knowing: "%73" decodes to "s", so "index-C2.c%73s" finds the stylesheet,
// and a backslash works as a slash. A missing script, a wrong-case path and another origin give
// the start page with status 200, not an error. The case names become test names, so they must be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Resolver, ServeTest,
    ::testing::Values(
        ServeCase{"root", "zanvek://localhost/", kStartPage, "text/html"},
        ServeCase{"bare_origin", "zanvek://localhost", kStartPage, "text/html"},
        ServeCase{"start_page", "zanvek://localhost/index.html", kStartPage, "text/html"},
        ServeCase{"query_and_fragment", "zanvek://localhost/assets/index-B1.js?v=2#top", kBundle, "text/javascript"},
        ServeCase{"html_candidate", "zanvek://localhost/index", kStartPage, "text/html"},
        ServeCase{"page_name", "zanvek://localhost/sales", kStartPage, "text/html"},
        ServeCase{"page_name_with_number", "zanvek://localhost/sales/42", kStartPage, "text/html"},
        ServeCase{"missing_script_gets_start_page", "zanvek://localhost/assets/index-ZZ.js", kStartPage, "text/html"},
        ServeCase{"lookup_is_case_sensitive", "zanvek://localhost/ASSETS/INDEX-B1.JS", kStartPage, "text/html"},
        ServeCase{"percent_encoded_letter", "zanvek://localhost/assets/index-C2.c%73s", kStyles, "text/css"},
        ServeCase{"dot_dot_segment", "zanvek://localhost/assets/../index-B1.js", kStartPage, "text/html"},
        ServeCase{"backslash_separates", "zanvek://localhost/assets\\index-B1.js", kBundle, "text/javascript"},
        ServeCase{"invalid_utf8_escape", "zanvek://localhost/%FF", kStartPage, "text/html"},
        ServeCase{"other_origin_gets_start_page", "https://example.com/assets/index-B1.js", kStartPage, "text/html"}),
    [](const auto& info) { return std::string(info.param.name); });

// The entry exists, yet its lookup gives nothing and the request falls through to the start page,
// just as for a path that isn't in the table.
TEST(ServeDamaged, DamagedStreamCountsAsAbsent) {
  const AssetTable table(true, true);
  EXPECT_FALSE(get_embedded_asset(table.assets(), "/assets/index-C2.css").has_value());
  const auto response = serve_app_protocol_request(table.assets(), "zanvek://localhost/assets/index-C2.css");
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, kStartPage);
}

TEST(ServeMissingStartPage, AnswersStatus500WithThePath) {
  const AssetTable table(false);
  // With no start page the fallbacks run out. The body names the path without its outer slashes:
  // "/sales/42/" is reported as "sales/42", and the bare root as "index.html".
  const auto response = serve_app_protocol_request(table.assets(), "zanvek://localhost/sales/42/");
  EXPECT_EQ(response.status, 500);
  EXPECT_EQ(response.body, "asset not found: sales/42");
  EXPECT_EQ(header(response, "Content-Type"), "text/plain");
  EXPECT_EQ(header(response, "Access-Control-Allow-Origin"), "zanvek://localhost");

  const auto root = serve_app_protocol_request(table.assets(), "zanvek://localhost/");
  EXPECT_EQ(root.body, "asset not found: index.html");
}

TEST(FindAssetEntry, ExactPathOnly) {
  const AssetTable table;
  EXPECT_NE(find_asset_entry(table.assets(), "/index.html"), nullptr);
  EXPECT_EQ(find_asset_entry(table.assets(), "index.html"), nullptr);
  EXPECT_EQ(find_asset_entry(table.assets(), "/Index.html"), nullptr);
  // A proper prefix of a stored path, so a comparison that stops at the shorter length would
  // wrongly match.
  EXPECT_EQ(find_asset_entry(table.assets(), "/index.htm"), nullptr);
}

}  // namespace
}  // namespace zanvek
