#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <istream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "backup_tables.hpp"
#include "outcome.hpp"

namespace zanvek {

// A value of the file as the JSON gives it.
using BackupValue = std::variant<std::nullptr_t, bool, std::int64_t, std::uint64_t, double, std::string>;

struct BackupMember {
  std::size_t column;  // place in the table's known columns
  BackupValue value;
};

// One row of the file: its members that name known columns, in the order in
// which they first stand in the row, each with its last value (as the page's
// JSON reading kept them).
using BackupRow = std::vector<BackupMember>;

// Receives the rows of known tables while the file is read. May throw
// std::runtime_error, which ends the reading with its text.
class BackupRowSink {
 public:
  virtual ~BackupRowSink() = default;
  virtual void row(const BackupTable& table, const BackupRow& row) = 0;
};

// Lines of one table whose parent row the file does not hold.
struct OrphanLines {
  std::string_view table;
  std::uint64_t lines = 0;
};

struct BackupSummary {
  std::uint64_t rows = 0;
  // The file holds at least one account: the accounts are replaced.
  bool replaces_accounts = false;
  // By table, in the order of the file's tables.
  std::vector<OrphanLines> orphans;
};

inline constexpr const char* kIncompatibleFileText = "Fichier incompatible";

// A file that cannot be restored, with the way on: another backup.
std::string with_another_backup(const std::string& reason);

// Reads a backup file as a stream, one row in memory at a time, and checks all
// of it: the top level an object whose `app` is ours and whose `tables` is an
// object; each known table's entry a list (or an empty-looking value; accounts
// that are no list are passed over and stay as they are); each row
// an object naming at least one known column; each known column's value null,
// a boolean, a number or a string. Unknown tables and unknown members of a row
// are passed over; no id given twice in a table (see BackupRowLinks, which
// also counts the lines naming a parent the file lacks). The first fault
// gives a French reason. A leading byte-order mark is skipped.
// `consumed` hears of the bytes read so far, a slice at a time.
Outcome<BackupSummary> read_backup(std::istream& in, BackupRowSink* sink,
                                   const std::function<void(std::uint64_t)>& consumed = {});

}  // namespace zanvek
