/*
 * Lends connections to one database file and takes them back through the destructor of Lease.
 * acquire reuses an idle connection, opens another while open_count_ is below the limit, or waits
 * until one returns or the pool closes. mutex_ guards the shared state, and open_count_ includes
 * idle connections, leased ones and those still being opened.
 */
#include "sql_pool.hpp"

namespace zanvek {

SqlPool::Lease::Lease(std::shared_ptr<SqlPool> pool, std::unique_ptr<SqlConnection> connection)
    : pool_(std::move(pool)), connection_(std::move(connection)) {}

SqlPool::Lease::~Lease() {
  // A moved-from lease holds null pointers and gives nothing back.
  if (pool_ && connection_) pool_->give_back(std::move(connection_));
}

SqlPool::SqlPool(std::filesystem::path file, std::size_t max_connections)
    : file_(std::move(file)), max_connections_(max_connections) {}

std::shared_ptr<SqlPool> SqlPool::open(std::filesystem::path file, std::size_t max_connections) {
  std::shared_ptr<SqlPool> pool(new SqlPool(std::move(file), max_connections));
  pool->idle_.push_back(std::make_unique<SqlConnection>(pool->file_));
  pool->open_count_ = 1;
  return pool;
}

SqlPool::Lease SqlPool::acquire() {
  std::unique_lock lock(mutex_);
  returned_.wait(lock, [this] { return closed_ || !idle_.empty() || open_count_ < max_connections_; });
  if (closed_) throw std::runtime_error("the database is closed");
  if (!idle_.empty()) {
    auto connection = std::move(idle_.back());
    idle_.pop_back();
    return Lease(shared_from_this(), std::move(connection));
  }
  // Counted before the slow opening, so other threads keep to the limit while the lock is
  // released. A failed opening gives the place back and wakes one waiter.
  ++open_count_;
  lock.unlock();
  try {
    return Lease(shared_from_this(), std::make_unique<SqlConnection>(file_));
  } catch (...) {
    std::lock_guard relock(mutex_);
    --open_count_;
    returned_.notify_one();
    throw;
  }
}

void SqlPool::give_back(std::unique_ptr<SqlConnection> connection) {
  std::lock_guard lock(mutex_);
  if (closed_) {
    --open_count_;
    return;  // `connection` closes here
  }
  idle_.push_back(std::move(connection));
  returned_.notify_one();
}

void SqlPool::close() {
  // Declared outside the locked block, so the connections close after the mutex is released.
  std::vector<std::unique_ptr<SqlConnection>> closing;
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    open_count_ -= idle_.size();
    closing.swap(idle_);
  }
  returned_.notify_all();
}

}  // namespace zanvek
