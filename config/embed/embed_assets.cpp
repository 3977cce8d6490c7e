// Build step: turns the interface's build output into a C++ table of Brotli
// streams, one per file, with the SHA-256 source hashes of its scripts.
// Rewrites the table only when the files changed, so an unchanged interface
// costs no recompilation, and a rebuilt one never leaves stale assets.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <brotli/encode.h>
#include <glib.h>

namespace fs = std::filesystem;

namespace {

struct InputFile {
  std::string path;  // "/assets/x.js"
  std::string content;
};

std::string read_file(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<InputFile> read_tree(const fs::path& root) {
  std::vector<InputFile> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    files.push_back({"/" + fs::relative(entry.path(), root).generic_string(), read_file(entry.path())});
  }
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
  return files;
}

std::string digest_of(const std::vector<InputFile>& files) {
  GChecksum* checksum = g_checksum_new(G_CHECKSUM_SHA256);
  for (const auto& file : files) {
    g_checksum_update(checksum, reinterpret_cast<const guchar*>(file.path.data()), file.path.size() + 1);
    const auto size = std::to_string(file.content.size());
    g_checksum_update(checksum, reinterpret_cast<const guchar*>(size.data()), size.size() + 1);
    g_checksum_update(checksum, reinterpret_cast<const guchar*>(file.content.data()), file.content.size());
  }
  std::string digest = g_checksum_get_string(checksum);
  g_checksum_free(checksum);
  return digest;
}

std::string sha256_source(const std::string& content) {
  guint8 raw[32];
  gsize length = sizeof raw;
  GChecksum* checksum = g_checksum_new(G_CHECKSUM_SHA256);
  g_checksum_update(checksum, reinterpret_cast<const guchar*>(content.data()), content.size());
  g_checksum_get_digest(checksum, raw, &length);
  g_checksum_free(checksum);
  gchar* encoded = g_base64_encode(raw, length);
  std::string source = std::string("'sha256-") + encoded + "'";
  g_free(encoded);
  return source;
}

std::string compress(const std::string& content) {
  std::string out(BrotliEncoderMaxCompressedSize(content.size()), '\0');
  size_t out_size = out.size();
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, 22, BROTLI_MODE_GENERIC, content.size(),
                             reinterpret_cast<const uint8_t*>(content.data()), &out_size,
                             reinterpret_cast<uint8_t*>(out.data()))) {
    throw std::runtime_error("brotli compression failed");
  }
  out.resize(out_size);
  return out;
}

std::string cpp_string_literal(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

void write_bytes(std::ostream& out, const std::string& bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    out << static_cast<unsigned>(static_cast<unsigned char>(bytes[i])) << ',';
    if (i % 32 == 31) out << '\n';
  }
}

std::string generate(const std::vector<InputFile>& files, const std::string& digest) {
  std::ostringstream out;
  out << "// input digest " << digest << "\n"
      << "// Generated from the interface's build output. Do not edit.\n"
      << "#include \"embedded_assets.hpp\"\n\nnamespace zanvek {\nnamespace {\n";
  for (std::size_t i = 0; i < files.size(); ++i) {
    const auto stored = compress(files[i].content);
    out << "// " << files[i].path << ": " << files[i].content.size() << " bytes, stored " << stored.size() << "\n"
        << "constexpr std::uint8_t kFile" << i << "[] = {\n";
    write_bytes(out, stored);
    out << "};\n";
  }
  out << "constexpr AssetEntry kEntries[] = {\n";
  for (std::size_t i = 0; i < files.size(); ++i) {
    out << "  {" << cpp_string_literal(files[i].path) << ", kFile" << i << "},\n";
  }
  out << "};\nconstexpr std::string_view kScriptHashes[] = {\n";
  std::size_t scripts = 0;
  for (const auto& file : files) {
    if (file.path.ends_with(".js")) {
      out << "  " << cpp_string_literal(sha256_source(file.content)) << ",\n";
      ++scripts;
    }
  }
  if (scripts == 0) out << "  \"\",\n";  // an array may not be empty
  out << "};\n}  // namespace\n\nEmbeddedAssets embedded_interface_assets() {\n"
      << "  return {kEntries, std::span<const std::string_view>(kScriptHashes, " << scripts << ")};\n"
      << "}\n\n}  // namespace zanvek\n";
  return out.str();
}

std::string first_line(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: embed_assets <interface build folder> <output .cpp>\n";
    return 2;
  }
  const fs::path root = argv[1];
  const fs::path output = argv[2];
  if (!fs::is_regular_file(root / "index.html")) {
    std::cerr << "embed_assets: " << (root / "index.html") << " is missing: build the interface first (npm run build)\n";
    return 1;
  }
  try {
    const auto files = read_tree(root);
    const auto digest = digest_of(files);
    if (first_line(output) == "// input digest " + digest) return 0;
    const auto source = generate(files, digest);
    const fs::path temporary = output.string() + ".tmp";
    std::ofstream(temporary, std::ios::binary) << source;
    fs::rename(temporary, output);
  } catch (const std::exception& error) {
    std::cerr << "embed_assets: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
