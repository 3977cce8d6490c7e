#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace zanvek {

// One statement of a batch as the page sends it.
struct SqlStatement {
  std::string sql;
  // Kept as the page sent them; converted only when the batch runs, because a
  // reference to an earlier statement's row id can only be resolved then.
  std::vector<nlohmann::json> params;
  std::optional<std::uint64_t> minRowsAffected;
};

// What one statement of a committed batch did.
struct ExecResult {
  std::uint64_t rowsAffected = 0;
  std::int64_t lastInsertId = 0;

  bool operator==(const ExecResult&) const = default;
};

// The text that goes back to the page when something is refused or fails.
struct Failure {
  std::string text;
};

template <class T>
using Outcome = std::variant<T, Failure>;

}  // namespace zanvek
