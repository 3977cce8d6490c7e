#pragma once

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "sql_connection.hpp"

namespace zanvek {

// Connections to one database file, opened as needed up to a limit, so that
// reads go on while another connection writes.
class SqlPool : public std::enable_shared_from_this<SqlPool> {
 public:
  // A connection taken from the pool; given back when the lease ends.
  class Lease {
   public:
    Lease(std::shared_ptr<SqlPool> pool, std::unique_ptr<SqlConnection> connection);
    Lease(Lease&&) noexcept = default;
    Lease& operator=(Lease&&) noexcept = default;
    ~Lease();
    SqlConnection& operator*() const { return *connection_; }
    SqlConnection* operator->() const { return connection_.get(); }

   private:
    std::shared_ptr<SqlPool> pool_;
    std::unique_ptr<SqlConnection> connection_;
  };

  // Opens the first connection, creating the file; throws std::runtime_error.
  static std::shared_ptr<SqlPool> open(std::filesystem::path file, std::size_t max_connections);

  // Waits for a free connection; throws std::runtime_error once the pool is closed.
  Lease acquire();
  // Closes the idle connections now and the leased ones when they come back.
  void close();

 private:
  SqlPool(std::filesystem::path file, std::size_t max_connections);
  void give_back(std::unique_ptr<SqlConnection> connection);

  const std::filesystem::path file_;
  const std::size_t max_connections_;
  std::mutex mutex_;
  std::condition_variable returned_;
  std::vector<std::unique_ptr<SqlConnection>> idle_;
  std::size_t open_count_ = 0;
  bool closed_ = false;
};

}  // namespace zanvek
