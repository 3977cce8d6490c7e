#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "outcome.hpp"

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

}  // namespace zanvek
