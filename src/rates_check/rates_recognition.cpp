/*
 * Turns the three source texts into one rates map. recognise_rates first needs the wage and the
 * OSTIE percentages, then seeds the map and overwrites what the document yields. The order of the
 * limits is checked last, on the mix of read and starting values.
 */
#include "rates_recognition.hpp"

#include <cmath>

#include "irsa_scale.hpp"
#include "source_text.hpp"
#include "utf8_text.hpp"

namespace zanvek::rates {

namespace {

// The greedy run of digits, spaces and points also swallows a year behind the wage: "262 680 2025"
// reads as 2626802025, which the bounds in recognise_sme refuse.
constexpr std::string_view kSmePattern = R"((?is)non.?agricole.{0,160}?([0-9][0-9\s\.]{4,}))";
constexpr std::string_view kMinimumTaxPattern = R"((?is)minimum.{0,50}?perception.{0,120}?([0-9][0-9\s\.]{2,}))";
constexpr std::string_view kReductionPattern =
    R"((?is)réduction.{0,100}?([0-9][0-9\s\.]{3,})\s*(?:Ar|ariary)?\s*par\s+an)";

// No entry for 20 %: the top bracket has no upper limit to store.
constexpr std::pair<std::uint32_t, const char*> kLimitKeys[] = {
    {0, "irsa_limit_0"}, {5, "irsa_limit_5"}, {10, "irsa_limit_10"}, {15, "irsa_limit_15"}};

}  // namespace

std::optional<double> recognise_sme(std::string_view cnaps_text) {
  const auto sme = capture_number(kSmePattern, cnaps_text);
  if (!sme || *sme < 100000 || *sme >= 2000000) return std::nullopt;
  return sme;
}

bool ostie_rates_present(std::string_view ostie_text) {
  return ostie_text.find("5 %") != std::string_view::npos && ostie_text.find("1 %") != std::string_view::npos;
}

bool apply_irsa_scale(std::string_view document_text, RatesMap& rates) {
  const auto words = split_white_space(document_text);
  const auto anchor = find_irsa_anchor_word(words);
  if (!anchor) return false;
  const BracketMap brackets = extract_irsa_brackets(join_words(words, irsa_window(*anchor, words.size())));
  for (const auto& [rate, key] : kLimitKeys) {
    // A rate missing from the document keeps its starting limit.
    if (const auto found = brackets.find(rate); found != brackets.end()) rates[key] = found->second;
  }
  return true;
}

void apply_minimum_tax(std::string_view document_text, RatesMap& rates) {
  const auto minimum = capture_number(kMinimumTaxPattern, document_text);
  if (minimum && *minimum >= 1000 && *minimum <= 100000) rates["irsa_minimum"] = *minimum;
}

void apply_dependent_reduction(std::string_view document_text, RatesMap& rates) {
  const auto yearly = capture_number(kReductionPattern, document_text);
  // Rounded to a whole ariary: 25000 / 12 = 2083.33 gives 2083.
  if (yearly && *yearly >= 12000 && *yearly <= 1200000) rates["dependent_reduction_monthly"] = std::round(*yearly / 12);
}

bool scale_rises(const RatesMap& rates) {
  return rates.at("irsa_limit_0") < rates.at("irsa_limit_5") && rates.at("irsa_limit_5") < rates.at("irsa_limit_10") &&
         rates.at("irsa_limit_10") < rates.at("irsa_limit_15");
}

Outcome<RatesMap> recognise_rates(std::string_view cnaps_text, std::string_view ostie_text,
                                  std::string_view document_text) {
  const auto sme = recognise_sme(cnaps_text);
  if (!sme) return utf8_failure(kSmeNotRecognised);
  if (!ostie_rates_present(ostie_text)) return utf8_failure(kOstieNotRecognised);
  RatesMap rates = starting_rates(*sme);
  if (!apply_irsa_scale(document_text, rates)) return utf8_failure(kIrsaScaleNotFound);
  apply_minimum_tax(document_text, rates);
  apply_dependent_reduction(document_text, rates);
  // Catches a half-read scale, such as a 0 % limit of 450000 against the starting 5 % limit of
  // 400000.
  if (!scale_rises(rates)) return utf8_failure(kIrsaScaleDisordered);
  return rates;
}

}  // namespace zanvek::rates
