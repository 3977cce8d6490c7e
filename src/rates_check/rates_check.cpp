#include "rates_check.hpp"

#include <chrono>

#include "checked_at.hpp"
#include "pdf_text.hpp"
#include "rates_recognition.hpp"
#include "source_fetch.hpp"
#include "source_text.hpp"

namespace zanvek::rates {

namespace {
constexpr const char* kEffectiveDate = "2026-03-01";
}  // namespace

Outcome<PayrollRatesResult> run_rates_check(const CheckSetup& setup) {
  auto fetched = fetch_sources(setup);
  if (auto* error = std::get_if<Failure>(&fetched)) return *error;
  const auto& [cnaps_body, ostie_body, dgi_body] = std::get<SourceBodies>(fetched);

  // Everything is fetched and the document read before any recognition, so a
  // network or document failure is reported even when a page would be refused.
  const std::string cnaps_text = html_to_text(cnaps_body);
  const std::string ostie_text = html_to_text(ostie_body);
  auto document_text = pdf_text(dgi_body);
  if (auto* error = std::get_if<Failure>(&document_text)) {
    return utf8_failure("Lecture du Code des impôts impossible: " + error->text);
  }

  auto rates = recognise_rates(cnaps_text, ostie_text, std::get<std::string>(document_text));
  if (auto* error = std::get_if<Failure>(&rates)) return *error;
  return PayrollRatesResult{std::get<RatesMap>(std::move(rates)), kEffectiveDate,
                            format_checked_at(std::chrono::system_clock::now()), kRatesSources.size()};
}

}  // namespace zanvek::rates
