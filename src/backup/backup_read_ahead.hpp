#pragma once

#include <cstdint>
#include <functional>
#include <istream>

#include "backup_reader.hpp"

namespace zanvek {

// As read_backup, but the file is parsed on a thread of its own a bounded
// number of rows ahead of `sink`, which takes them on the calling thread: the
// parsing and the sink's work overlap while memory stays bounded. The outcome
// is read_backup's: the first fault in the file's order, the sink's included,
// and a failing sink stops the reading. `consumed` is called on the reading
// thread.
Outcome<BackupSummary> read_backup_ahead(std::istream& in, BackupRowSink& sink,
                                         const std::function<void(std::uint64_t)>& consumed = {});

}  // namespace zanvek
