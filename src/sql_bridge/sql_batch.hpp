#pragma once

#include <chrono>
#include <filesystem>
#include <stop_token>
#include <vector>

#include "sql_records.hpp"
#include "sqlite_connection.hpp"

namespace zanvek {

struct BatchOptions {
  // How long a batch waits for another connection's write lock.
  std::chrono::milliseconds busy_timeout = kBusyTimeout;
  // Asked when the application exits: a batch not yet committed is rolled
  // back at once rather than waited for.
  std::stop_token stop;
};

// Runs the statements in order as one immediate transaction on "zanvek.db" in
// `data_dir`: one result per statement, or the first failure's text, after
// which nothing of the batch is stored. Blocks; run it on the blocking pool.
Outcome<std::vector<ExecResult>> run_sql_batch(const std::filesystem::path& data_dir,
                                               const std::vector<SqlStatement>& statements,
                                               BatchOptions options = {});

}  // namespace zanvek
