// Cost of serving the main bundle: the full request path (lookup, fallbacks,
// Brotli decode, headers) against a bare Brotli decode of the same bytes.
#include <brotli/decode.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app_protocol.hpp"
#include "embedded_assets.hpp"

namespace {

// Runs work one after the other and returns the middle time, the upper one of two when runs is
// even. runs must be at least 1.
template <typename Work>
double median_ms(int runs, Work work) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    work();
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main() {
  const auto assets = zanvek::embedded_interface_assets();
  const zanvek::AssetEntry* bundle = nullptr;
  for (const auto& entry : assets.entries) {
    // Keeps the script with the most stored bytes. The pointer refers to an element of
    // assets.entries, so assets must stay alive and unchanged.
    if (entry.path.ends_with(".js") && (!bundle || entry.data.size() > bundle->data.size())) bundle = &entry;
  }
  if (!bundle) {
    std::puts("no script in the embedded files");
    return 1;
  }
  const std::string url = "zanvek://localhost" + std::string(bundle->path);
  constexpr int kRuns = 50;

  std::size_t plain = 0;
  // Must come before the raw measure: it also sets plain, the decoded size, which the raw decode
  // uses for its output buffer.
  const double served = median_ms(kRuns, [&] { plain = zanvek::serve_app_protocol_request(assets, url).body.size(); });
  const double raw = median_ms(kRuns, [&] {
    // Allocated inside the timed work, so the raw figure includes obtaining and zeroing the
    // buffer.
    std::vector<std::uint8_t> out(plain);
    std::size_t size = out.size();
    BrotliDecoderDecompress(bundle->data.size(), bundle->data.data(), &size, out.data());
  });

  std::printf("main bundle %s: %zu bytes stored, %zu plain\n", std::string(bundle->path).c_str(), bundle->data.size(),
              plain);
  std::printf("serve_app_protocol_request: %.3f ms (median of %d)\n", served, kRuns);
  std::printf("raw Brotli decode:          %.3f ms (median of %d)\n", raw, kRuns);
  std::printf("ratio served / raw:         %.2f\n", served / raw);
}
