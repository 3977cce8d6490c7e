/*
 * Walks kRatesSources in order and stores each body at its own index, so setup.addresses has to
 * list its entries in that same order.
 */
#include "source_fetch.hpp"

#include "https_client.hpp"
#include "utf8_text.hpp"

namespace zanvek::rates {

Outcome<SourceBodies> fetch_sources(const CheckSetup& setup) {
  auto made = HttpsClient::make(setup.client);
  if (auto* error = std::get_if<Failure>(&made)) return *error;
  auto& client = std::get<HttpsClient>(made);

  SourceBodies bodies;
  for (std::size_t i = 0; i < kRatesSources.size(); ++i) {
    auto body = client.get(setup.addresses[i], kRatesSources[i].label);
    if (auto* error = std::get_if<Failure>(&body)) return *error;
    bodies[i] = std::get<std::string>(std::move(body));
    // TextPattern and split_white_space need valid UTF-8, so pages are repaired here before any
    // text search.
    if (kRatesSources[i].body == BodyKind::text) bodies[i] = to_valid_utf8(bodies[i]);
  }
  return bodies;
}

}  // namespace zanvek::rates
