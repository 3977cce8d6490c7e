/*
 * Answers page requests from brotli-compressed files embedded in the program. A URL is cut down to
 * its path, percent-decoded and tried as several candidate names, each normalised to a lookup key
 * and searched by binary search. The first candidate that is found and decodes supplies the body,
 * and its type comes from the content first and the requested extension second. An unknown path
 * therefore ends at index.html, and an error answer means that even this could not be served.
 */
#include "app_protocol.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>

#include <brotli/decode.h>
#include <glib.h>

#include "app_context.hpp"

namespace zanvek {

namespace {

struct DecoderDeleter {
  void operator()(BrotliDecoderState* state) const { BrotliDecoderDestroyInstance(state); }
};

// One pass through fixed 4 KiB buffers; the file is decoded anew on every request.
std::optional<std::string> brotli_decode(std::span<const std::uint8_t> stored) {
  std::unique_ptr<BrotliDecoderState, DecoderDeleter> decoder(BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
  if (!decoder) return std::nullopt;
  std::string result;
  result.reserve(stored.size());
  std::array<std::uint8_t, 4096> input{};
  std::array<std::uint8_t, 4096> output{};
  std::size_t consumed = 0;
  std::size_t available_in = 0;
  const std::uint8_t* next_in = input.data();
  for (;;) {
    // Refills only once the decoder has taken the whole chunk, since overwriting the buffer
    // earlier would lose unread input. A file of 5000 bytes arrives as 4096 and then 904.
    if (available_in == 0 && consumed < stored.size()) {
      const std::size_t chunk = std::min(input.size(), stored.size() - consumed);
      std::copy_n(stored.begin() + static_cast<std::ptrdiff_t>(consumed), chunk, input.begin());
      consumed += chunk;
      available_in = chunk;
      next_in = input.data();
    }
    std::size_t available_out = output.size();
    std::uint8_t* next_out = output.data();
    const auto status =
        BrotliDecoderDecompressStream(decoder.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
    // Appends before looking at the status, because the call that reports success can also deliver
    // the last bytes.
    result.append(reinterpret_cast<const char*>(output.data()), output.size() - available_out);
    switch (status) {
      case BROTLI_DECODER_RESULT_SUCCESS:
        return result;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
        if (consumed == stored.size() && available_in == 0) return std::nullopt;  // truncated
        break;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
        // The output buffer was full; the next round offers it empty again and goes on with the
        // input still left.
        break;
      case BROTLI_DECODER_RESULT_ERROR:
        return std::nullopt;
    }
  }
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes in a single pass, so "%2541" becomes "%41" and not "A". An incomplete or non-hex escape
// such as "%4" or "%zz" stays as written.
std::string percent_decode(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = hex_value(text[i + 1]);
      const int low = hex_value(text[i + 2]);
      if (high >= 0 && low >= 0) {
        bytes += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    bytes += text[i];
  }
  // Escapes can spell any bytes, so the result is made valid UTF-8 here. GLib returns a new string
  // that must be released with g_free.
  gchar* valid = g_utf8_make_valid(bytes.data(), static_cast<gssize>(bytes.size()));
  std::string result(valid);
  g_free(valid);
  return result;
}

// "/" and the candidate's segments; "\" separates like "/", empty and "."
// segments vanish and ".." stays, so it can never name an embedded file.
std::string lookup_key(std::string_view candidate) {
  std::string key;
  std::size_t start = 0;
  // The bound includes size() so that an empty candidate or a trailing separator ends as an empty
  // segment, which is dropped. For example "css\./main.css" gives "/css/main.css".
  while (start <= candidate.size()) {
    std::size_t end = candidate.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = candidate.size();
    const auto segment = candidate.substr(start, end - start);
    if (!segment.empty() && segment != ".") {
      key += '/';
      key += segment;
    }
    start = end + 1;
  }
  return key.empty() ? "/" : key;
}

bool looks_like_html(std::string_view content) {
  const auto first = content.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return false;
  // 14 is the length of "<!doctype html", the longer of the two openings compared below.
  std::string head(content.substr(first, 14));
  // Taking unsigned char matters, because tolower is undefined for negative values, which bytes
  // above 7F would be where char is signed.
  std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
  return head.starts_with("<!doctype html") || head.starts_with("<html");
}

// Content is checked before the extension because requested is the path asked for, not the
// candidate that matched: a missing "app.js" answered with an HTML index.html must be labelled
// text/html. Extensions match in lower case only.
std::string content_type_for(std::string_view requested, std::string_view content) {
  if (looks_like_html(content)) return "text/html";
  const auto dot = requested.rfind('.');
  const auto extension = dot == std::string_view::npos ? std::string_view{} : requested.substr(dot);
  if (extension == ".js" || extension == ".mjs") return "text/javascript";
  if (extension == ".css") return "text/css";
  if (extension == ".html") return "text/html";
  if (extension == ".json") return "application/json";
  if (extension == ".svg") return "image/svg+xml";
  if (extension == ".png") return "image/png";
  if (extension == ".woff2") return "font/woff2";
  return "application/octet-stream";
}

std::string request_path_of(std::string_view url) {
  if (!url.starts_with(kAppOrigin)) return {};
  auto rest = url.substr(kAppOrigin.size());
  // Without this check an origin that merely begins with kAppOrigin, such as one with a longer
  // host name, would pass as the app's own.
  if (!rest.empty() && rest.front() != '/' && rest.front() != '?' && rest.front() != '#') return {};
  return std::string(rest.substr(0, rest.find_first_of("?#")));
}

}  // namespace

// Entries must be sorted by path in byte order, or the binary search misses files that exist. The
// pointer refers to the entry inside assets and holds no copy.
const AssetEntry* find_asset_entry(const EmbeddedAssets& assets, std::string_view path) {
  const auto found = std::lower_bound(assets.entries.begin(), assets.entries.end(), path,
                                      [](const AssetEntry& entry, std::string_view key) { return entry.path < key; });
  if (found == assets.entries.end() || found->path != path) return nullptr;
  return &*found;
}

// A missing file and one that does not decode both give nullopt, so the resolver moves on to its
// next candidate in either case.
std::optional<std::string> get_embedded_asset(const EmbeddedAssets& assets, std::string_view path) {
  const auto* entry = find_asset_entry(assets, path);
  if (!entry) return std::nullopt;
  return brotli_decode(entry->data);
}

std::variant<ResolvedAsset, AssetNotFound> resolve_asset_with_fallbacks(const EmbeddedAssets& assets,
                                                                        std::string_view request_path) {
  std::string path(request_path);
  // One trailing slash is dropped before decoding and one leading slash after it, so "/docs/"
  // becomes "docs" and "/" becomes empty.
  if (path.ends_with('/')) path.pop_back();
  path = percent_decode(path);
  if (path.empty()) {
    path = "index.html";
  } else if (path.front() == '/') {
    path.erase(0, 1);
  }
  // Order decides: "docs" tries docs, docs.html and docs/index.html before the general index.html.
  // That last entry lets paths that exist only as routes inside the page load the app.
  const std::string candidates[] = {path, path + ".html", path + "/index.html", "index.html"};
  for (const auto& candidate : candidates) {
    if (auto bytes = get_embedded_asset(assets, lookup_key(candidate))) {
      // The type must be worked out before the bytes are moved into the result.
      auto type = content_type_for(path, *bytes);
      return ResolvedAsset{std::move(*bytes), std::move(type)};
    }
  }
  return AssetNotFound{path};
}

// Both answers carry the allow-origin header, so a page of the app's origin can read the error
// text as well.
AppResponse serve_app_protocol_request(const EmbeddedAssets& assets, std::string_view url) {
  const std::pair<std::string, std::string> allow_origin{"Access-Control-Allow-Origin", std::string(kAppOrigin)};
  auto resolved = resolve_asset_with_fallbacks(assets, request_path_of(url));
  if (auto* found = std::get_if<ResolvedAsset>(&resolved)) {
    return AppResponse{200, {{"Content-Type", found->content_type}, allow_origin}, std::move(found->bytes)};
  }
  return AppResponse{500,
                     {{"Content-Type", "text/plain"}, allow_origin},
                     "asset not found: " + std::get<AssetNotFound>(resolved).path};
}

}  // namespace zanvek
