#pragma once

#include <optional>
#include <string_view>

#include "error_text.hpp"
#include "rates_map.hpp"

namespace zanvek::rates {

inline constexpr std::string_view kSmeNotRecognised = "Le SME non agricole n’a pas été reconnu sur le site CNaPS.";
inline constexpr std::string_view kOstieNotRecognised =
    "Les taux n’ont pas été reconnus sur la page officielle OSTIE; aucune valeur n’a été remplacée.";
inline constexpr std::string_view kIrsaScaleNotFound = "Le barème IRSA n’a pas été retrouvé dans le document officiel.";
inline constexpr std::string_view kIrsaScaleDisordered = "Barème IRSA officiel non reconnu; valeurs locales conservées.";

// The non-agricultural minimum wage on the CNaPS page text, when it lies in
// [100000, 2000000).
std::optional<double> recognise_sme(std::string_view cnaps_text);

// Whether the OSTIE page text still shows its "5 %" and "1 %".
bool ostie_rates_present(std::string_view ostie_text);

// Writes the recognised bracket limits into `rates`; false when the document
// has no word reading 350000, so no scale to read.
bool apply_irsa_scale(std::string_view document_text, RatesMap& rates);

// Write `irsa_minimum` / `dependent_reduction_monthly` when recognised within
// bounds; leave them otherwise.
void apply_minimum_tax(std::string_view document_text, RatesMap& rates);
void apply_dependent_reduction(std::string_view document_text, RatesMap& rates);

// Whether the four bracket limits rise strictly.
bool scale_rises(const RatesMap& rates);

// Every recognition step in order on the cleaned page texts and the document
// text: the full rates map, or the message of the first step that refused.
Outcome<RatesMap> recognise_rates(std::string_view cnaps_text, std::string_view ostie_text,
                                  std::string_view document_text);

}  // namespace zanvek::rates
