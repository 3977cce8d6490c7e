/*
 * Runs fetch_sources and the whole check against a local HTTPS server that plays all three
 * sources. official_routes holds the good answers; a test alters one or more routes or an address
 * in the setup, then checks both the outcome and the requests the server recorded. The server has
 * to exist before setup_for is called, since its base address goes into the setup. The recorded
 * paths matter as much as the error text: they show at which source the fetching stopped.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "loopback_https.hpp"
#include "rates_check.hpp"
#include "source_fetch.hpp"
#include "test_pdf.hpp"

namespace zanvek::rates {
namespace {

using testing::FixtureRoute;
using testing::FixtureServer;

const std::string kCnapsPath(kRatesSources[0].path);
const std::string kOstiePath(kRatesSources[1].path);
const std::string kDgiPath(kRatesSources[2].path);
// Keeps the timeout cases quick, yet stays well below the six-second delay and the slow body they
// use.
constexpr auto kShortTimeout = std::chrono::seconds(2);

// Apart from the 0 % limit, the limits, the minimum and the reduction here differ from those of
// starting_rates, so a result that matches them was read from the document. The "Rappel" line
// gives 5 % a second amount, which must not replace 450.000.
const std::vector<std::string> kScaleLines{
    "Barème mensuel de l'impôt :", "jusqu'à 350.000 Ar 0 %",     "jusqu'à 450.000 Ar 5 %",
    "jusqu'à 550.000 Ar 10 %",     "jusqu'à 700.000 Ar 15 %",    "au-delà de 700.000 Ar 20 %",
    "Rappel : 480.000 Ar 5 %",     "Minimum de perception : 4.000 Ar.",
    "Réduction pour personne à charge : 30.000 Ar par an.",
};

// The charset is declared as UTF-8, as the bodies passed here are UTF-8 or plain ASCII.
FixtureRoute page(std::string body) {
  return {200, {{"Content-Type", "text/html; charset=utf-8"}}, std::move(body)};
}

// The location may be a path on the same server or a full address, as in the plain HTTP test.
FixtureRoute redirect_to(const std::string& location) { return {302, {{"Location", location}}, ""}; }

// Returned by value, so each test can change or erase routes without touching another test.
std::map<std::string, FixtureRoute> official_routes() {
  // The amount is split by a non-breaking space entity and sits inside a tag, so the wage pattern
  // can match it only after html_to_text.
  FixtureRoute cnaps = page("<h2>Historique</h2>\n<p>SME non agricole&nbsp;: <strong>262&nbsp;680</strong> Ar</p>");
  // Offers a cookie on the first answer; the happy path then checks that no later request sends
  // one back.
  cnaps.headers.emplace_back("Set-Cookie", "session=abc; Path=/");
  return {
      {kCnapsPath, cnaps},
      {kOstiePath, page("<p>Cotisation salarié&nbsp;: 1 %, employeur&nbsp;: 5&nbsp;%</p>")},
      {kDgiPath, {200, {{"Content-Type", "application/pdf"}}, testing::text_pdf(kScaleLines)}},
  };
}

// Sends all three sources to one base while each keeps its own path, which is how the server tells
// them apart.
CheckSetup setup_for(const std::string& base, std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
  RatesSourceOverrides overrides;
  for (const auto& source : kRatesSources) overrides.base_by_source[std::string(source.key)] = base;
  // Without this authority the client would refuse the test server's certificate and no request
  // would arrive.
  overrides.extra_ca_file = testing::test_certificates().ca_pem.string();
  CheckSetup setup = check_setup(overrides);
  setup.client.timeout = timeout;
  return setup;
}

// Keeps arrival order and repeats, so comparing with a full list also proves that nothing else was
// asked.
std::vector<std::string> requested_paths(const FixtureServer& server) {
  std::vector<std::string> paths;
  for (const auto& request : server.requests()) paths.push_back(request.path);
  return paths;
}

// A success gives a marker text instead of letting std::get throw, so the expectation fails with a
// readable message.
std::string error_of(const Outcome<SourceBodies>& outcome) {
  return std::holds_alternative<Failure>(outcome) ? std::get<Failure>(outcome).text : "(no failure)";
}

// Searching backwards from position 0 can match only at the very start, so the rest of the text is
// not scanned.
bool starts_with(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

// Only OSTIE is overridden: its origin changes but its path stays, and the other sources keep
// their official addresses. The defaults are checked too, with no extra authority and a timeout of
// 20 seconds.
TEST(RatesFetch, OverridesKeepEachSourcePath) {
  RatesSourceOverrides overrides;
  overrides.base_by_source["ostie"] = "https://127.0.0.1:4443";
  const CheckSetup setup = check_setup(overrides);
  EXPECT_EQ(setup.addresses[0], std::string(kRatesSources[0].origin) + kCnapsPath);
  EXPECT_EQ(setup.addresses[1], "https://127.0.0.1:4443" + kOstiePath);
  EXPECT_TRUE(starts_with(setup.addresses[2], "https://"));
  EXPECT_TRUE(setup.client.extra_ca_file.empty());
  EXPECT_EQ(setup.client.timeout, std::chrono::seconds(20));
}

TEST(RatesFetch, HappyPathAsksEachSourceOnceInOrderWithTheUserAgentOnly) {
  FixtureServer server(official_routes());
  const auto outcome = run_rates_check(setup_for(server.base()));
  // The streamed std::get is evaluated only when the assertion fails, so it does not throw on a
  // success.
  ASSERT_TRUE(std::holds_alternative<PayrollRatesResult>(outcome)) << std::get<Failure>(outcome).text;
  const auto& result = std::get<PayrollRatesResult>(outcome);
  EXPECT_EQ(result.rates.at("sme_non_agri"), 262680);
  // Eight times the wage just read: 8 × 262680 = 2101440.
  EXPECT_EQ(result.rates.at("social_ceiling"), 2101440);
  EXPECT_EQ(result.rates.at("irsa_limit_15"), 700000);
  EXPECT_EQ(result.rates.at("irsa_minimum"), 4000);
  // The document gives a yearly amount, and 30000 / 12 = 2500.
  EXPECT_EQ(result.rates.at("dependent_reduction_monthly"), 2500);
  EXPECT_EQ(result.effective_date, "2026-03-01");
  EXPECT_EQ(result.sources_checked, 3);

  const auto requests = server.requests();
  EXPECT_EQ(requested_paths(server), (std::vector<std::string>{kCnapsPath, kOstiePath, kDgiPath}));
  for (const auto& request : requests) {
    EXPECT_EQ(request.header("user-agent"), "ZANVEK/1.2 verification-legale");
    std::set<std::string> names;
    for (const auto& [name, value] : request.headers) names.insert(name);
    // What the client always sends; nothing added, no cookie sent back.
    EXPECT_EQ(names, (std::set<std::string>{"host", "user-agent", "accept"})) << request.path;
  }
}

// Only the first address is broken. The other two still point at the running server, so an empty
// request list proves that the first failure ended the fetching.
TEST(RatesFetch, ClosedPortCarriesThePrefixAndStopsTheCheck) {
  FixtureServer server(official_routes());
  CheckSetup setup = setup_for(server.base());
  setup.addresses[0] = "https://127.0.0.1:" + std::to_string(testing::closed_port()) + kCnapsPath;
  const auto error = error_of(fetch_sources(setup));
  EXPECT_TRUE(starts_with(error, "CNaPS inaccessible: ")) << error;
  // Some cause must follow the prefix; the prefix alone would not be enough.
  EXPECT_GT(error.size(), std::string_view("CNaPS inaccessible: ").size());
  EXPECT_TRUE(server.requests().empty());
}

// A source that answers with an error status was reached, so the "inaccessible" prefix must be
// absent and the status must appear in the text. CNaPS is asked before the failure, the tax
// document not at all.
TEST(RatesFetch, StatusFailureHasNoPrefixAndTheNextSourceIsNeverAsked) {
  auto routes = official_routes();
  routes.erase(kOstiePath);
  FixtureServer server(routes);
  const auto error = error_of(fetch_sources(setup_for(server.base())));
  EXPECT_FALSE(starts_with(error, "OSTIE inaccessible")) << error;
  EXPECT_NE(error.find("404"), std::string::npos) << error;
  EXPECT_EQ(requested_paths(server), (std::vector<std::string>{kCnapsPath, kOstiePath}));
}

// Both cases run out of time on the first source. What separates them is whether the status had
// arrived: before it the source counts as inaccessible, after it the failure is one of reading the
// body.
TEST(RatesFetch, TimeoutBeforeTheStatusCarriesThePrefixButNotDuringTheBody) {
  struct Case {
    const char* name;
    FixtureRoute route;
    bool prefixed;
  };
  FixtureRoute late = page("SME non agricole : 262 680");
  // Six seconds against a timeout of two, so the client gives up before any status is sent.
  late.delay_seconds = 6;
  FixtureRoute trickled = page("SME non agricole : 262 680 Ar, historique complet");
  // One byte every 0.2 seconds makes the 49-byte body last nearly ten seconds. Data keeps coming,
  // so this fails only because the timeout covers the whole transfer and not just silent periods.
  trickled.trickle_chunk = 1;
  trickled.trickle_interval_seconds = 0.2;
  for (const auto& c : {Case{"status sent late", late, true}, Case{"body trickled slowly", trickled, false}}) {
    SCOPED_TRACE(c.name);
    auto routes = official_routes();
    routes[kCnapsPath] = c.route;
    FixtureServer server(routes);
    const auto error = error_of(fetch_sources(setup_for(server.base(), kShortTimeout)));
    EXPECT_EQ(starts_with(error, "CNaPS inaccessible: "), c.prefixed) << error;
    EXPECT_NE(error.find("timed out"), std::string::npos) << error;
    EXPECT_EQ(requested_paths(server), std::vector<std::string>{kCnapsPath});
  }
}

// Builds a chain from the CNaPS path through /hop/1 up to /hop/N, which takes exactly N redirects,
// and puts the real page at its end.
TEST(RatesFetch, TenRedirectsAreFollowedButNotEleven) {
  for (const int hops : {10, 11}) {
    SCOPED_TRACE(hops);
    auto routes = official_routes();
    // The good page must be copied to the last hop before the next line replaces it with the first
    // redirect.
    routes["/hop/" + std::to_string(hops)] = routes[kCnapsPath];
    routes[kCnapsPath] = redirect_to("/hop/1");
    for (int hop = 1; hop < hops; ++hop) routes["/hop/" + std::to_string(hop)] = redirect_to("/hop/" + std::to_string(hop + 1));
    FixtureServer server(routes);
    const auto outcome = fetch_sources(setup_for(server.base()));
    const auto paths = requested_paths(server);
    if (hops == 10) {
      ASSERT_TRUE(std::holds_alternative<SourceBodies>(outcome)) << error_of(outcome);
      EXPECT_NE(std::get<SourceBodies>(outcome)[0].find("262"), std::string::npos);
      // The CNaPS path, ten hops and the two other sources: 1 + 10 + 2 = 13 requests.
      EXPECT_EQ(paths.size(), 13u);
    } else {
      EXPECT_TRUE(starts_with(error_of(outcome), "CNaPS inaccessible: ")) << error_of(outcome);
      // The CNaPS path and hops 1 to 10 are asked; the eleventh redirect, from /hop/10 to /hop/11,
      // is not followed.
      EXPECT_EQ(paths.size(), 11u);
      EXPECT_EQ(paths.back(), "/hop/10");
    }
  }
}

TEST(RatesFetch, PlainHttpIsRefusedFirstOrAfterARedirect) {
  const std::string plain = "http://127.0.0.1:" + std::to_string(testing::closed_port());
  {
    auto routes = official_routes();
    // OSTIE is first asked over HTTPS and answers with a plain HTTP location, so the rule has to
    // hold for redirect targets as well as for the starting address.
    routes[kOstiePath] = redirect_to(plain + kOstiePath);
    FixtureServer server(routes);
    const auto error = error_of(fetch_sources(setup_for(server.base())));
    EXPECT_TRUE(starts_with(error, "OSTIE inaccessible: ")) << error;
    EXPECT_EQ(requested_paths(server), (std::vector<std::string>{kCnapsPath, kOstiePath}));
  }
  {
    FixtureServer server(official_routes());
    CheckSetup setup = setup_for(server.base());
    // This port is the live server's, so the failure can't come from a missing listener.
    setup.addresses[0] = "http://127.0.0.1:" + std::to_string(server.port()) + kCnapsPath;
    const auto error = error_of(fetch_sources(setup));
    EXPECT_TRUE(starts_with(error, "CNaPS inaccessible: ")) << error;
    EXPECT_TRUE(server.requests().empty());
  }
}

// The certificate is checked during the TLS handshake, which comes before any HTTP data, so the
// server must have recorded nothing.
TEST(RatesFetch, UntrustedCertificateIsRefusedBeforeAnyRequest) {
  FixtureServer server(official_routes(), FixtureServer::Certificate::untrusted);
  const auto error = error_of(fetch_sources(setup_for(server.base())));
  EXPECT_TRUE(starts_with(error, "CNaPS inaccessible: ")) << error;
  EXPECT_TRUE(server.requests().empty());
}

// The declared charset is not used for a conversion: the lone byte E9 is not valid UTF-8 and
// arrives as U+FFFD, while the ASCII around it is unchanged.
TEST(RatesFetch, Latin1PageArrivesWithReplacementCharacters) {
  auto routes = official_routes();
  routes[kCnapsPath] = {200, {{"Content-Type", "text/html; charset=ISO-8859-1"}}, "Cotisation salari\xe9 : 1 %"};
  FixtureServer server(routes);
  const auto outcome = fetch_sources(setup_for(server.base()));
  ASSERT_TRUE(std::holds_alternative<SourceBodies>(outcome)) << error_of(outcome);
  EXPECT_EQ(std::get<SourceBodies>(outcome)[0], "Cotisation salari\uFFFD : 1 %");
}

// The CNaPS page has no amount, so recognition would refuse it as well. Getting the document's
// error instead shows that the PDF is read before any page is judged.
TEST(RatesFetch, WebPageAtTheDocumentPathFailsBeforeAnyRecognition) {
  auto routes = official_routes();
  routes[kCnapsPath] = page("<p>Historique sans montant</p>");
  routes[kDgiPath] = page("<!doctype html><html><body>Page introuvable</body></html>");
  FixtureServer server(routes);
  const auto outcome = run_rates_check(setup_for(server.base()));
  ASSERT_TRUE(std::holds_alternative<Failure>(outcome));
  const std::string error = std::get<Failure>(outcome).text;
  EXPECT_TRUE(starts_with(error, "Lecture du Code des impôts impossible: ")) << error;
  EXPECT_GT(error.size(), std::string_view("Lecture du Code des impôts impossible: ").size());
}

// CNaPS sends exactly the limit and is accepted, which is why OSTIE is asked next; OSTIE's single
// extra byte is refused. The message names the source without the "inaccessible" prefix.
TEST(RatesFetch, BodyOverTwentyMebibytesIsRefusedWithAClearText) {
  auto routes = official_routes();
  routes[kCnapsPath] = page(std::string(kMaxBodyBytes, 'x'));
  routes[kOstiePath] = page(std::string(kMaxBodyBytes + 1, 'x'));
  FixtureServer server(routes);
  const auto error = error_of(fetch_sources(setup_for(server.base())));
  EXPECT_EQ(error, "Réponse trop volumineuse de la source OSTIE (plus de 20 Mio).");
  EXPECT_EQ(requested_paths(server), (std::vector<std::string>{kCnapsPath, kOstiePath}));
}

}  // namespace
}  // namespace zanvek::rates
