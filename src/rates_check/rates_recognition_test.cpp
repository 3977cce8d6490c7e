/*
 * Tests recognition on fixed texts, with no network and no PDF. One worked example goes from raw
 * pages to the full map, then a table drives recognise_rates through its refusals and bounds. The
 * remaining tests take the helpers one at a time: page cleaning, the wage, the OSTIE check, the
 * scale's anchor, window and brackets, the two single amounts, and number and pattern reading.
 * Most are tables that print the failing input or case name.
 */
#include "rates_recognition.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "irsa_scale.hpp"
#include "source_text.hpp"
#include "utf8_text.hpp"

namespace zanvek::rates {
namespace {

// Raw HTML, so it has to pass through html_to_text before recognition, as run_rates_check does
// with a fetched page.
const std::string kCnapsPage =
    "<h2>Historique</h2>\n<p>SME non agricole&nbsp;: <strong>262&nbsp;680</strong> Ar</p>";
const std::string kOstiePage = "<p>Cotisation salarié&nbsp;: 1 %, employeur&nbsp;: 5&nbsp;%</p>";
// The "Rappel" line offers 480.000 for 5 % after the scale has given 450.000; the expected map
// keeps the first.
const std::string kScaleDocument =
    "Barème mensuel de l'impôt :\n"
    "jusqu'à 350.000 Ar 0 %\n"
    "jusqu'à 450.000 Ar 5 %\n"
    "jusqu'à 550.000 Ar 10 %\n"
    "jusqu'à 700.000 Ar 15 %\n"
    "au-delà de 700.000 Ar 20 %\n"
    "Rappel : 480.000 Ar 5 %\n"
    "Minimum de perception : 4.000 Ar.\n"
    "Réduction pour personne à charge : 30.000 Ar par an.";

// With 400 digits the value lies far beyond the largest double, about 1.8e308, so the tests can
// check that overflow counts as no number.
std::string digits(std::size_t count) { return std::string(count, '7'); }

TEST(RatesRecognition, WorkedExampleGivesEveryRate) {
  EXPECT_EQ(html_to_text(kCnapsPage), "Historique SME non agricole : 262 680 Ar");
  EXPECT_EQ(html_to_text(kOstiePage), "Cotisation salarié : 1 %, employeur : 5 %");
  // Ties this document to the window case {6, 53, 0, 53} further down: "350.000" is the word at
  // index 6 of 53, so the window covers the whole text.
  EXPECT_EQ(split_white_space(kScaleDocument).size(), 53u);

  const auto outcome = recognise_rates(html_to_text(kCnapsPage), html_to_text(kOstiePage), kScaleDocument);
  ASSERT_TRUE(std::holds_alternative<RatesMap>(outcome)) << std::get<Failure>(outcome).text;
  const RatesMap expected{
      {"cnaps_employee_rate", 1},       {"cnaps_employer_rate", 13}, {"ostie_employee_rate", 1},
      {"ostie_employer_rate", 5},       {"sme_non_agri", 262680},    {"social_ceiling", 2101440},
      {"irsa_limit_0", 350000},         {"irsa_limit_5", 450000},    {"irsa_limit_10", 550000},
      {"irsa_limit_15", 700000},        {"irsa_rate_5", 5},          {"irsa_rate_10", 10},
      {"irsa_rate_15", 15},             {"irsa_rate_20", 20},        {"irsa_minimum", 4000},
      {"dependent_reduction_monthly", 2500},
  };
  // Compares the whole map, so a missing or an extra key fails as well as a wrong value.
  EXPECT_EQ(std::get<RatesMap>(outcome), expected);
}

// With a refusal set, only its message is compared. Without one, the listed keys are checked and
// the others are covered only by the count of 16.
struct CheckCase {
  const char* name;
  std::string cnaps_text;
  std::string ostie_text;
  std::string document;
  std::optional<std::string_view> refusal;
  RatesMap expected_values;  // checked when there is no refusal
};

TEST(RatesRecognition, RefusalsAndStartingValues) {
  const std::string cnaps = html_to_text(kCnapsPage);
  const std::string ostie = html_to_text(kOstiePage);
  // Several cases sit right on a bound: a wage of 100000 passes while 99999 and 2000000 are
  // refused. In "equal neighbouring limits" both 0 % and 5 % read 350000, which fails because the
  // limits must rise strictly. Where both pages are bad, the expected message is the wage's, which
  // fixes the order of the steps.
  const std::vector<CheckCase> cases{
      {"the year before the SME is taken and refused", "SME non agricole 2024 : 262 680 Ar", ostie, kScaleDocument,
       kSmeNotRecognised, {}},
      {"a year after the SME runs into it", "SME non agricole : 262 680 2025", ostie, kScaleDocument,
       kSmeNotRecognised, {}},
      {"SME of 2000000 is out of bounds", "SME non agricole : 2.000.000 Ar", ostie, kScaleDocument,
       kSmeNotRecognised, {}},
      {"SME of 99999 is out of bounds", "SME non agricole : 99.999 Ar", ostie, kScaleDocument, kSmeNotRecognised, {}},
      {"SME recognition runs before the OSTIE check", "Historique", "rien", kScaleDocument, kSmeNotRecognised, {}},
      {"an SME of hundreds of digits is not a number", "SME non agricole : " + digits(400), ostie, kScaleDocument,
       kSmeNotRecognised, {}},
      {"OSTIE rates without a space", cnaps, "salarié 1%, employeur 5%", kScaleDocument, kOstieNotRecognised, {}},
      {"the scale written 350 000 has no anchor", cnaps, ostie, "jusqu'à 350 000 Ar 0 %\njusqu'à 450 000 Ar 5 %",
       kIrsaScaleNotFound, {}},
      {"a lone 0 % bracket above the starting 5 % limit", cnaps, ostie, "350000 %, 450.000 Ar 0 %",
       kIrsaScaleDisordered, {}},
      {"equal neighbouring limits", cnaps, ostie, "350.000 Ar 0 % 350.000 Ar 5 %", kIrsaScaleDisordered, {}},
      {"SME of 100000 is accepted", "non-agricole 100.000", "15 % et 21 %", "350000",
       std::nullopt, {{"sme_non_agri", 100000}, {"social_ceiling", 800000}}},
      {"the seeded SME gives the seeded ceiling", "Non Agricole 300 000", ostie, "350000", std::nullopt,
       {{"sme_non_agri", 300000}, {"social_ceiling", 2400000}}},
      {"a scale found without brackets keeps the starting limits", cnaps, ostie, "Barème : 350.000", std::nullopt,
       {{"irsa_limit_0", 350000}, {"irsa_limit_5", 400000}, {"irsa_limit_10", 500000}, {"irsa_limit_15", 600000},
        {"irsa_minimum", 3000}, {"dependent_reduction_monthly", 2000}}},
      {"an amount of hundreds of digits is no bracket", cnaps, ostie, "350000 " + digits(400) + " Ar 15 %",
       std::nullopt, {{"irsa_limit_15", 600000}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto outcome = recognise_rates(c.cnaps_text, c.ostie_text, c.document);
    if (c.refusal) {
      ASSERT_TRUE(std::holds_alternative<Failure>(outcome));
      EXPECT_EQ(std::get<Failure>(outcome).text, *c.refusal);
      // A refused case holds no map, so the std::get below must not be reached.
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<RatesMap>(outcome)) << std::get<Failure>(outcome).text;
    const auto& rates = std::get<RatesMap>(outcome);
    // The count stays at 16 even when the document yields nothing but its anchor, because the map
    // is seeded before the scale is read.
    EXPECT_EQ(rates.size(), 16u);
    for (const auto& [key, value] : c.expected_values) EXPECT_EQ(rates.at(key), value) << key;
  }
}

TEST(RatesRecognition, RefusalTextsUseTypographicApostrophes) {
  // kIrsaScaleDisordered is left out because its text has no apostrophe at all and would fail the
  // first expectation.
  for (const auto text : {kSmeNotRecognised, kOstieNotRecognised, kIrsaScaleNotFound}) {
    EXPECT_NE(text.find("\u2019"), std::string_view::npos) << text;
    EXPECT_EQ(text.find('\''), std::string_view::npos) << text;
  }
}

// A "<" opens a tag only if a ">" follows later, so "a < b" survives while "a < b > c" loses its
// middle. Entities other than the lower-case &nbsp; stay as written in these cases. Runs of white
// space, non-breaking kinds included, shrink to one space, and none is left at either end.
TEST(RatesRecognition, PageCleaning) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"<div\n class=\"x\"\n>a</div>", "a"},
      {"a < b", "a < b"},
      {"a < b > c", "a c"},
      {"x&NBSP;y", "x&NBSP;y"},
      {"&amp; &#160; &eacute;", "&amp; &#160; &eacute;"},
      {" <p>\n</p>\t<br/> ", ""},
      {"non\u00a0\u202f agricole", "non agricole"},
  };
  for (const auto& [page, text] : cases) EXPECT_EQ(html_to_text(page), text) << page;
}

// The pattern allows at most one character between "non" and "agricole", so a hyphen or nothing
// passes but " - " does not. The range is half open: 1999999 is accepted and 2000000 is not. A
// year in front of the wage is captured in its place, and 2024 is below the lower bound.
TEST(RatesRecognition, SmeRecognition) {
  const std::vector<std::pair<std::string, std::optional<double>>> cases{
      {"SME non agricole : 262 680 Ar", 262680},
      {"nonagricole 262.680", 262680},
      {"NON-AGRICOLE 262680", 262680},
      {"non agricole 262 680", 262680},
      {"non - agricole 262 680", std::nullopt},
      {"SME non agricole 2024 : 262 680 Ar", std::nullopt},
      {"SME non agricole : 1.999.999", 1999999},
      {"SME non agricole : 2000000", std::nullopt},
      {"SME non agricole sans montant", std::nullopt},
      // U+180E is no white space, so it ends each digit run too soon.
      {"SME non agricole : 262\u180e680", std::nullopt},
      {"SME non agricole : 262\u0085680", 262680},
  };
  // Comparing optionals checks a refusal and a value in the same way.
  for (const auto& [text, sme] : cases) EXPECT_EQ(recognise_sme(text), sme) << text;
}

// The check looks for the texts "5 %" and "1 %" anywhere, so "15 %" and "21 %" contain them. The
// space before the sign is required, and both texts must be there.
TEST(RatesRecognition, OstieCheck) {
  EXPECT_TRUE(ostie_rates_present("15 % et 21 %"));
  EXPECT_FALSE(ostie_rates_present("5%, 1%"));
  EXPECT_FALSE(ostie_rates_present("employeur 5 % seulement"));
}

TEST(RatesRecognition, AnchorWordAndWindow) {
  using Words = std::vector<std::string_view>;
  EXPECT_EQ(find_irsa_anchor_word(Words{"a", "350000"}), 1u);
  // Punctuation and letters in the word are ignored; what counts is that its digits read 350000.
  for (const std::string_view word : {"350.000", "350,000", "(350.000", "350000Ar"}) {
    EXPECT_EQ(find_irsa_anchor_word(Words{word}), 0u) << word;
  }
  // All the digits of the word must match, so a longer number that merely ends in 350000 is no
  // anchor.
  EXPECT_EQ(find_irsa_anchor_word(Words{"1350000"}), std::nullopt);
  EXPECT_EQ(find_irsa_anchor_word(Words{"350", "000"}), std::nullopt);
  // The non-breaking space splits the amount into "350" and "000", and neither word reads 350000
  // by itself.
  EXPECT_EQ(find_irsa_anchor_word(split_white_space("2025 : 350\u00a0000 Ar")), std::nullopt);

  // Each row is anchor, word count, expected first and expected end, the end being exclusive. The
  // window runs from 80 words before the anchor to 180 after it: 500 gives 420 to 680. It is cut
  // at the text's edges, so 50 starts at 0 and 999 ends at 1000.
  const std::vector<std::tuple<std::size_t, std::size_t, std::size_t, std::size_t>> windows{
      {50, 1000, 0, 230}, {500, 1000, 420, 680}, {999, 1000, 919, 1000}, {6, 53, 0, 53}};
  for (const auto& [anchor, count, first, end] : windows) {
    const WordRange range = irsa_window(anchor, count);
    EXPECT_EQ(range.first, first) << anchor;
    EXPECT_EQ(range.end, end) << anchor;
  }
}

// For each rate the first accepted amount wins, so 480.000 does not replace 450.000 at 5 %. An
// amount under 100000 is passed over without using up its rate: 99.999 is skipped and 120.000 is
// taken for 10 %. When two amounts come before one rate, the first is kept, as with 350.001 and
// 400.000.
TEST(RatesRecognition, BracketExtraction) {
  const std::vector<std::pair<std::string, BracketMap>> cases{
      {"jusqu'à 350.000 Ar 0 % jusqu'à 450.000 Ar 5 % puis 480.000 Ar 5 %", {{0, 350000}, {5, 450000}}},
      {"100.000 Ar 0 %", {{0, 100000}}},
      {"99.999 Ar 10 % puis 120.000 Ar 10 %", {{10, 120000}}},
      {"Barème 2025 : jusqu'à 350.000 Ar 0 %", {}},
      {"de 350.001 à 400.000 Ar : 5 %", {{5, 350001}}},
      {"350 000 10 %", {{10, 350000}}},
      {"700.000 ARIARY 20 %", {{20, 700000}}},
      {"350\u202f000 Ar 0 %", {{0, 350000}}},
      {"350\u180e000 Ar 0 %", {}},
  };
  for (const auto& [text, brackets] : cases) EXPECT_EQ(extract_irsa_brackets(text), brackets) << text;
}

// Feeds both appliers values on and just outside their bounds. The starting values, 3000 for the
// minimum and 2000 for the reduction, are the expected result wherever nothing may be written.
TEST(RatesRecognition, MinimumTaxAndReduction) {
  const std::vector<std::pair<std::string, double>> minimums{
      {"Minimum de perception : 999 Ar", 3000},   {"Minimum de perception : 100.001 Ar", 3000},
      {"Minimum de perception : 1.000 Ar", 1000}, {"MINIMUM DE PERCEPTION 100 000", 100000},
      {"minimum\n\nperception 4000", 4000},
  };
  for (const auto& [text, minimum] : minimums) {
    // A new map for each row, so a value written by one row can't pass for the result of the next.
    RatesMap rates = starting_rates(300000);
    apply_minimum_tax(text, rates);
    EXPECT_EQ(rates.at("irsa_minimum"), minimum) << text;
  }
  // The bounds apply to the yearly amount, the expected figure is monthly: 12000 gives 1000 and
  // 1200000 gives 100000. 30006 / 12 is 2500.5, which std::round takes up to 2501. "par année"
  // passes because the pattern ends at "an"; "reduction" without its accent and "par mois" do not
  // match.
  const std::vector<std::pair<std::string, double>> reductions{
      {"Réduction : 12.000 Ar par an", 1000},    {"Réduction : 1.200.000 Ar par an", 100000},
      {"réduction 25 000 par an", 2083},         {"RÉDUCTION 30.006 ariary par année", 2501},
      {"reduction 30.000 Ar par an", 2000},      {"Réduction : 11.999 Ar par an", 2000},
      {"Réduction : 30.000 Ar par mois", 2000},  {"Réduction " + digits(400) + " par an", 2000},
  };
  for (const auto& [text, monthly] : reductions) {
    RatesMap rates = starting_rates(300000);
    apply_dependent_reduction(text, rates);
    EXPECT_EQ(rates.at("dependent_reduction_monthly"), monthly) << text;
  }
}

TEST(RatesRecognition, NumbersFromDigits) {
  EXPECT_EQ(number_from_digits("262680"), 262680);
  EXPECT_EQ(number_from_digits(""), std::nullopt);
  EXPECT_EQ(number_from_digits(digits(400)), std::nullopt);
  // Only ASCII digits are kept; the Arabic-Indic digit at the end is dropped along with the
  // letters and punctuation.
  EXPECT_EQ(digits_only("(350.000 Ar٣"), "350000");
}

TEST(RatesRecognition, PatternEngineLimitCountsAsNoMatch) {
  // At the first letter the nested repetition backtracks past the engine's
  // match limit; without the limit the search would go on and find 42.
  constexpr std::string_view kRunaway = "(?:(?:a+)+b|([0-9]+))";
  // Shows that the same pattern does find 42 when no run of "a" comes first, so the empty result
  // on the next line is due to the limit.
  EXPECT_EQ(capture_number(kRunaway, "!42"), 42);
  EXPECT_EQ(capture_number(kRunaway, std::string(40, 'a') + "!42"), std::nullopt);
  EXPECT_EQ(capture_number("([0-9]", "7"), std::nullopt);  // does not compile
  EXPECT_EQ(capture_number("(x)|([0-9])", "x7"), std::nullopt);  // group 1 holds no digit
}

}  // namespace
}  // namespace zanvek::rates
