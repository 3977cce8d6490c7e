#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <istream>
#include <span>

#include "backup_reader.hpp"

namespace zanvek {

// At most this many rows come to a BackupRunSink at once.
inline constexpr std::size_t kBackupRunRows = 1024;

// Receives the rows of known tables while the file is read, a run at a time:
// rows of one table that name the same columns, in the file's order. May
// throw std::runtime_error (or a kind of it), which ends the reading.
class BackupRunSink {
 public:
  virtual ~BackupRunSink() = default;
  virtual void rows(const BackupTable& table, std::span<const BackupRow> rows) = 0;
};

// As read_backup, but the file is parsed on a thread of its own a bounded
// number of rows ahead of `sink`, which takes them on the calling thread: the
// parsing and the sink's work overlap while memory stays bounded. The outcome
// is read_backup's: the first fault in the file's order, but a failing sink
// stops the reading and its exception comes out as it threw it. `consumed` is
// called on the reading thread.
Outcome<BackupSummary> read_backup_ahead(std::istream& in, BackupRunSink& sink,
                                         const std::function<void(std::uint64_t)>& consumed = {});

}  // namespace zanvek
