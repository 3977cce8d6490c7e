#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "backup_reader.hpp"

namespace zanvek {

// What the database would refuse of a file's rows only once they are in, an
// id (or a settings key) given twice in a table; and the lines that name a
// parent the file does not hold (sale and supply lines, payments, debts,
// payslips and their lines, count lines, duty rotas), which a database of an
// older shape keeps and a restore brings back as they were. Rows come one at a
// time, in the file's order; parents may come after their lines. Ids are kept
// as bare integers, eight bytes a row, and sorted once at the end.
class BackupRowLinks {
 public:
  // The French reason the row is refused at once, if it is.
  std::optional<std::string> row(const BackupTable& table, const BackupRow& row);
  // Once every row is in: the reason an id is given twice, if one is.
  std::optional<std::string> fault();
  // Once fault() found nothing: by table, the lines whose parent the file lacks.
  std::vector<OrphanLines> orphans() const;

 private:
  struct Reference {
    std::int64_t parent_id;
    std::uint64_t lines;  // the run of lines naming it
  };

  std::map<std::string_view, std::vector<std::int64_t>> ids_;
  std::map<std::string_view, std::set<std::string>> keys_;
  // By link, the parents its lines name in the file's order; a run of lines
  // naming the same parent (a sale's lines) is kept once.
  std::map<std::size_t, std::vector<Reference>> references_;
};

}  // namespace zanvek
