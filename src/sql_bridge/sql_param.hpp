#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "sql_records.hpp"

namespace zanvek {

// A value ready to bind. TEXT refers to the characters of the JSON value it
// came from, which must outlive the binding.
using SqlValue = std::variant<std::nullptr_t, std::int64_t, double, std::string_view>;

inline constexpr std::string_view kUnsupportedParamText = "Type de paramètre SQLite non pris en charge";
inline constexpr std::string_view kIntegerTooLargeText = "Nombre entier SQLite trop grand";
inline constexpr std::string_view kInvalidReferenceText = "Référence de requête invalide : ";

// Converts one parameter of a statement. {"__lastInsertId": k} stands for the
// row id recorded for statement k of the batch, which must already have run.
Outcome<SqlValue> json_param_to_sql(const nlohmann::json& value, std::span<const ExecResult> results_so_far);

}  // namespace zanvek
