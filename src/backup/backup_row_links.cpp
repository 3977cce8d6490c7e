/*
 * Gathers the ids, text keys and parent ids of a backup row by row, then answers from them without
 * going back to the rows. row() fills the maps, fault() sorts each table's ids to find a repeat,
 * and orphans() searches those sorted ids for the parents named. The calls must come in that
 * order, since orphans() sorts nothing itself.
 */
#include "backup_row_links.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

namespace zanvek {

namespace {

struct Link {
  std::string_view table;
  std::string_view column;
  std::string_view parent;
};

// The references a new database checks, and the count lines' one it does not.
const std::vector<Link>& links() {
  // A link's position in this list is its key in references_, so row() and orphans() must see the
  // same order.
  static const std::vector<Link> list = {
      {"purchase_items", "purchase_id", "purchases"}, {"sale_items", "sale_id", "sales"},
      {"credit_payments", "sale_id", "sales"},       {"customer_debts", "customer_id", "customers"},
      {"debt_payments", "debt_id", "customer_debts"}, {"stock_count_items", "count_id", "stock_counts"},
      {"payslips", "employee_id", "employees"},       {"payslip_items", "payslip_id", "payslips"},
      {"duty_schedules", "employee_id", "employees"},
  };
  return list;
}

// The integer SQLite stores for the value in an INTEGER column; none for null
// (no parent named, or an id given by the database) and for what it would
// refuse there anyway.
std::optional<std::int64_t> integer_of(const BackupValue& value) {
  return std::visit(
      [](const auto& held) -> std::optional<std::int64_t> {
        using Held = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<Held, std::nullptr_t>) {
          return std::nullopt;
        } else if constexpr (std::is_same_v<Held, bool>) {
          return held ? 1 : 0;
        } else if constexpr (std::is_same_v<Held, std::int64_t>) {
          return held;
        } else if constexpr (std::is_same_v<Held, std::uint64_t>) {
          // A larger value would turn negative in the cast and pass for another id.
          if (held > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
          return static_cast<std::int64_t>(held);
        } else if constexpr (std::is_same_v<Held, double>) {
          // 12.0 gives 12 and 12.5 nothing; NaN fails the first test and infinity the second. The
          // bound lies just under 2^63, so the cast cannot overflow.
          if (std::trunc(held) != held || std::fabs(held) >= 9.2e18) return std::nullopt;
          return static_cast<std::int64_t>(held);
        } else {
          std::int64_t number = 0;
          const auto [end, error] = std::from_chars(held.data(), held.data() + held.size(), number);
          // The whole text must be the number: "42" gives 42, while "42x", an empty text or an
          // overflow gives nothing.
          if (error != std::errc() || end != held.data() + held.size()) return std::nullopt;
          return number;
        }
      },
      value);
}

// Null when the table has no such column or the row leaves it out; otherwise the pointer leads
// into the row and lasts no longer than it.
const BackupValue* member(const BackupTable& table, const BackupRow& row, std::string_view column) {
  const auto index = table.column_index(column);
  if (!index) return nullptr;
  for (const auto& item : row) {
    if (item.column == *index) return &item.value;
  }
  return nullptr;
}

}  // namespace

std::optional<std::string> BackupRowLinks::row(const BackupTable& table, const BackupRow& row) {
  // A row with an id member never reaches the key branch, even when that id is null and nothing is
  // recorded.
  if (const auto* value = member(table, row, "id")) {
    if (const auto id = integer_of(*value)) ids_[table.name].push_back(*id);
  } else if (const auto* key = member(table, row, "key"); key && std::holds_alternative<std::string>(*key)) {
    const auto& text = std::get<std::string>(*key);
    if (!keys_[table.name].insert(text).second) {
      return "la clé " + text + " figure deux fois dans la table " + std::string(table.name);
    }
  }
  const auto& all = links();
  for (std::size_t index = 0; index < all.size(); ++index) {
    if (all[index].table != table.name) continue;
    const auto* value = member(table, row, all[index].column);
    const auto parent_id = value ? integer_of(*value) : std::nullopt;
    if (!parent_id) continue;
    auto& named = references_[index];
    // Only the last run is compared: parents 7, 7, 9, 7 become 7 twice, 9 once, 7 once. orphans()
    // adds the runs up, so the split changes no count.
    if (!named.empty() && named.back().parent_id == *parent_id) {
      ++named.back().lines;
    } else {
      named.push_back({*parent_id, 1});
    }
  }
  return std::nullopt;
}

std::optional<std::string> BackupRowLinks::fault() {
  for (auto& [table, ids] : ids_) {
    // 5, 3, 5 becomes 3, 5, 5, which puts equal ids side by side. A repeat returns at once and
    // leaves later tables unsorted, so orphans() needs an empty answer from here first.
    std::sort(ids.begin(), ids.end());
    const auto twice = std::adjacent_find(ids.begin(), ids.end());
    if (twice != ids.end()) {
      return "l’id " + std::to_string(*twice) + " figure deux fois dans la table " + std::string(table);
    }
  }
  return std::nullopt;
}

std::vector<OrphanLines> BackupRowLinks::orphans() const {
  std::vector<OrphanLines> found;
  for (const auto& table : backup_tables()) {
    std::uint64_t lines = 0;
    for (const auto& [index, named] : references_) {
      const auto& link = links()[index];
      if (link.table != table.name) continue;
      const auto parents = ids_.find(link.parent);
      for (const auto& reference : named) {
        // When no id was recorded for the parent table, each reference to it counts as missing.
        const bool present = parents != ids_.end() &&
                             std::binary_search(parents->second.begin(), parents->second.end(), reference.parent_id);
        if (!present) lines += reference.lines;
      }
    }
    if (lines > 0) found.push_back({table.name, lines});
  }
  return found;
}

}  // namespace zanvek
