/*
 * Answers the sql operations by running them as blocking tasks over pools of SQLite connections.
 * Arguments are checked in the call itself and bad ones rejected there; the database work goes
 * into a lambda handed to spawn_blocking_answer. The tasks share one registry of pools, keyed by
 * the exact database name, so load has to finish before execute or select can find a database, and
 * close makes it unknown again.
 */
#include "sql_service.hpp"

#include <map>
#include <mutex>

#include "answering_task.hpp"
#include "call_args.hpp"
#include "sql_pool.hpp"

namespace zanvek {

namespace {

constexpr std::string_view kSqlitePrefix = "sqlite:";
constexpr std::size_t kConnectionsPerDatabase = 4;

// The open pools by database name, shared with the tasks that use them.
class PoolRegistry {
 public:
  // Hands out a shared pointer, so a task that has its pool keeps the object alive even if close
  // takes it out of the map meanwhile.
  std::shared_ptr<SqlPool> find(const std::string& db) {
    std::lock_guard lock(mutex_);
    const auto found = pools_.find(db);
    return found == pools_.end() ? nullptr : found->second;
  }

  // Keeps an existing pool: loading twice opens nothing new.
  void add(const std::string& db, std::shared_ptr<SqlPool> pool) {
    std::lock_guard lock(mutex_);
    // Two loads of one name can both find nothing and open a pool; the first one stored stays and
    // the other is dropped here.
    pools_.try_emplace(db, std::move(pool));
  }

  bool close(const std::string& db) {
    std::shared_ptr<SqlPool> pool;
    {
      std::lock_guard lock(mutex_);
      const auto found = pools_.find(db);
      if (found == pools_.end()) return false;
      pool = std::move(found->second);
      pools_.erase(found);
    }
    // Closed after the lock is released, so that a slow close does not hold up lookups of other
    // databases.
    pool->close();
    return true;
  }

  void close_all() {
    std::map<std::string, std::shared_ptr<SqlPool>> closing;
    {
      std::lock_guard lock(mutex_);
      // Emptying the map in one step under the lock lets the pools close outside it.
      closing.swap(pools_);
    }
    for (auto& [db, pool] : closing) pool->close();
  }

 private:
  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<SqlPool>> pools_;
};

std::string not_loaded(const std::string& db) { return "database " + db + " not loaded"; }

class SqlService final : public ServicePlugin {
 public:
  explicit SqlService(const ServiceContext& context)
      : app_(context.app), registry_(std::make_shared<PoolRegistry>()) {}

  std::string_view name() const override { return "sql"; }

  bool has_operation(std::string_view operation) const override {
    return operation == "load" || operation == "execute" || operation == "select" || operation == "close";
  }

  void call(std::string_view operation, const CommandArgs& args, Responder responder) override {
    CallArgs in("sql|" + std::string(operation), args);
    if (operation == "load") return load(in, std::move(responder));
    if (operation == "close") return close(in, std::move(responder));
    auto db = in.string("db");
    auto query = in.string("query");
    auto values = in.list_or_empty("values");
    // One check covers the three reads above.
    if (!in.ok()) return responder.reject(in.error());
    // The name must be one has_operation accepts: whatever is not select runs as execute from here
    // on. The view is reduced to a bool because the task may outlive it.
    const bool is_select = operation == "select";
    auto run = [registry = registry_, is_select, db = std::move(db), query = std::move(query),
                values = std::move(values)]() -> Outcome<JsonText> {
      const auto pool = registry->find(db);
      if (!pool) return Failure{not_loaded(db)};
      // Declared after pool and so destroyed before it: the connection is let go while the pool is
      // still held.
      auto connection = pool->acquire();
      // A select arrives as finished JSON text, while the result of execute is a JSON value that
      // still has to be written out.
      if (is_select) return JsonText{connection->select(query, values)};
      return JsonText{connection->execute(query, values).dump()};
    };
    spawn_blocking_answer(app_->runtime(), std::move(responder), std::move(run));
  }

  void shutdown() override { registry_->close_all(); }

 private:
  void load(CallArgs& in, Responder responder) {
    auto db = in.string("db");
    if (!in.ok()) return responder.reject(in.error());
    const auto file = sqlite_database_file(db, app_->folders());
    if (!file) {
      return responder.reject("invalid database name " + db + ": expected \"sqlite:\" and a file name");
    }
    auto open = [registry = registry_, db = std::move(db), file = *file]() -> Outcome<nlohmann::json> {
      // A database already loaded answers with its name and touches neither folder nor file.
      if (registry->find(db)) return nlohmann::json(db);
      std::error_code error;
      std::filesystem::create_directories(file.parent_path(), error);
      if (error) return Failure{"unable to create " + file.parent_path().string() + ": " + error.message()};
      registry->add(db, SqlPool::open(file, kConnectionsPerDatabase));
      return nlohmann::json(db);
    };
    spawn_blocking_answer(app_->runtime(), std::move(responder), std::move(open));
  }

  void close(CallArgs& in, Responder responder) {
    auto db = in.optional_string("db");
    if (!in.ok()) return responder.reject(in.error());
    auto close = [registry = registry_, db = std::move(db)]() -> Outcome<nlohmann::json> {
      // Without a name all pools are closed, and that succeeds even when none is open.
      if (!db) {
        registry->close_all();
        return true;
      }
      if (!registry->close(*db)) return Failure{not_loaded(*db)};
      return true;
    };
    spawn_blocking_answer(app_->runtime(), std::move(responder), std::move(close));
  }

  std::shared_ptr<AppHandle> app_;
  std::shared_ptr<PoolRegistry> registry_;
};

}  // namespace

std::optional<std::filesystem::path> sqlite_database_file(std::string_view db, const AppFolders& folders) {
  if (!db.starts_with(kSqlitePrefix)) return std::nullopt;
  const auto file_name = db.substr(kSqlitePrefix.size());
  // "sqlite:zanvek.db" passes and names zanvek.db in the data folder; "sqlite:../zanvek.db" stops
  // at the slash. The backslash is refused as well, being a separator on Windows, and so is a NUL,
  // which would cut the name short where it is passed on as a C string.
  if (file_name.empty() || file_name == "." || file_name == ".." ||
      file_name.find_first_of("/\\") != std::string_view::npos || file_name.find('\0') != std::string_view::npos) {
    return std::nullopt;
  }
  return folders.data / std::string(file_name);
}

std::unique_ptr<ServicePlugin> make_sql_service(const ServiceContext& context) {
  return std::make_unique<SqlService>(context);
}

}  // namespace zanvek
