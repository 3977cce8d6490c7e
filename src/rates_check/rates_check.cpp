#include "rates_check.hpp"

#include <chrono>

#include "checked_at.hpp"
#include "pdf_text.hpp"
#include "rates_recognition.hpp"
#include "source_text.hpp"
#include "utf8_text.hpp"

namespace zanvek::rates {

namespace {
constexpr const char* kEffectiveDate = "2026-03-01";
}  // namespace

Outcome<PayrollRatesResult> run_rates_check(const CheckSetup& setup) {
  auto client = HttpsClient::make(setup.client);
  if (auto* error = std::get_if<ErrorText>(&client)) return *error;

  std::array<std::string, kRatesSources.size()> bodies;
  for (std::size_t i = 0; i < kRatesSources.size(); ++i) {
    auto body = std::get<HttpsClient>(client).get(setup.addresses[i], kRatesSources[i].label);
    if (auto* error = std::get_if<ErrorText>(&body)) return *error;
    bodies[i] = std::get<std::string>(std::move(body));
    if (kRatesSources[i].body == BodyKind::text) bodies[i] = to_valid_utf8(bodies[i]);
  }

  const std::string cnaps_text = html_to_text(bodies[0]);
  const std::string ostie_text = html_to_text(bodies[1]);
  auto document_text = pdf_text(bodies[2]);
  if (auto* error = std::get_if<ErrorText>(&document_text)) {
    return make_error_text("Lecture du Code des impôts impossible: " + error->text);
  }

  auto rates = recognise_rates(cnaps_text, ostie_text, std::get<std::string>(document_text));
  if (auto* error = std::get_if<ErrorText>(&rates)) return *error;
  return PayrollRatesResult{std::get<RatesMap>(std::move(rates)), kEffectiveDate,
                            format_checked_at(std::chrono::system_clock::now()), kRatesSources.size()};
}

}  // namespace zanvek::rates
